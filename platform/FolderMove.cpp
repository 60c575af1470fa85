/*
 * Moves a folder tree one file at a time, removing an original only when its bytes stand under the
 * new name. moveFolderContents() starts moveInto(), which walks down the sub-folders and hands the
 * other entries to moveFile(). That renames where it can and copies only between file systems. A
 * file that fails adds a line to the shared `problems` list and the rest go on; nothing is rolled
 * back, so another call takes up what is left.
 */
#include "FolderMove.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cz {

namespace fs = std::filesystem;

namespace {

/// Flushes a folder's entries (a rename or a new name in it) to disk.
void syncFolder(const fs::path& folder) {
#if defined(__unix__) || defined(__APPLE__)
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // A failure is let pass: the rename has already happened, and only the moment it reaches the
    // disk is left to the system.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

bool sameBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec1, ec2;
    // Sizes first, which spares reading files that differ in length. The error codes matter:
    // file_size() returns the same value for each failure, so two failures would look like equal
    // sizes.
    if (fs::file_size(a, ec1) != fs::file_size(b, ec2) || ec1 || ec2) return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    if (!x || !y) return false;
    char bx[65536], by[65536];
    while (x && y) {
        x.read(bx, sizeof bx);
        y.read(by, sizeof by);
        if (x.gcount() != y.gcount() || std::memcmp(bx, by, size_t(x.gcount())) != 0) return false;
    }
    // The last, short read ends the loop by reaching the end of both files. A loop ended by a read
    // error is not at the end, and so counts as different.
    return x.eof() && y.eof();
}

/// Copies `from` to `to` and flushes it to disk; "" or why not.
std::string copyAndSync(const fs::path& from, const fs::path& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return std::strerror(errno);
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        // Saved before fclose(), which may change errno.
        const std::string why = std::strerror(errno);
        std::fclose(in);
        return why;
    }
    std::string why;
    char buffer[1 << 16];
    while (why.empty()) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, in);
        if (got == 0) {
            if (std::ferror(in)) why = "cannot read it";
            break;
        }
        if (std::fwrite(buffer, 1, got, out) != got) why = std::strerror(errno);
    }
    // Each step runs only while `why` is empty, so the first failure is the one reported; the
    // streams are closed in either case.
    if (why.empty() && std::fflush(out) != 0) why = std::strerror(errno);
#if defined(__unix__) || defined(__APPLE__)
    if (why.empty() && ::fsync(fileno(out)) != 0) why = std::strerror(errno);
#endif
    if (std::fclose(out) != 0 && why.empty()) why = std::strerror(errno);
    std::fclose(in);
    return why;
}

/// Moves one file; "" or why it stays where it is.
std::string moveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::path part = to;
    part += ".moving";
    fs::remove(part, ec);  // a copy cut short, made again below if needed
    if (fs::exists(to, ec)) {
        // Moved before a crash, but not yet removed from the old place; or another file.
        if (!sameBytes(from, to)) return "a different file of that name is already in " + to.parent_path().string();
        fs::remove(from, ec);
        return ec ? ec.message() : "";
    }
    fs::rename(from, to, ec);
    if (!ec) {
        syncFolder(to.parent_path());
        syncFolder(from.parent_path());
        return "";
    }
    // Only a move across file systems is worth a copy; another error, such as a missing
    // permission, is reported as it is.
    if (ec != std::errc::cross_device_link) return ec.message();
    if (std::string why = copyAndSync(from, part); !why.empty()) {
        fs::remove(part, ec);
        return why;
    }
    // Both names are in the same folder, so this is a plain rename, and `to` never names a
    // half-written copy.
    fs::rename(part, to, ec);
    if (ec) return ec.message();
    syncFolder(to.parent_path());  // the copy is whole under its name before the original goes
    fs::remove(from, ec);
    return ec ? ec.message() : "";
}

void moveInto(const fs::path& from, const fs::path& to, std::vector<std::string>& problems) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) {
        problems.push_back(to.string() + ": " + ec.message());
        return;
    }
    // The entries are gathered before the first move, since moving files changes the folder that
    // the iterator is reading.
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) entries.push_back(e);
    if (ec) problems.push_back(from.string() + ": " + ec.message());
    for (const fs::directory_entry& e : entries) {
        const fs::path target = to / e.path().filename();
        // A link to a folder is not entered; it goes to moveFile() as a single entry.
        if (e.is_directory(ec) && !e.is_symlink(ec)) {
            moveInto(e.path(), target, problems);
        } else if (std::string why = moveFile(e.path(), target); !why.empty()) {
            problems.push_back(e.path().string() + ": " + why);
        }
    }
    // The inner calls have already removed their own emptied folders, so a folder stays only if
    // something in it was left behind.
    if (fs::is_empty(from, ec)) fs::remove(from, ec);
}

}  // namespace

std::vector<std::string> moveFolderContents(const std::string& from, const std::string& to) {
    std::vector<std::string> problems;
    std::error_code ec;
    // A missing old folder means nothing to move, as after an earlier complete move, and is no
    // problem.
    if (!fs::is_directory(from, ec)) return problems;
    moveInto(from, to, problems);
    return problems;
}

}  // namespace cz
