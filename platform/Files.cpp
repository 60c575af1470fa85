/*
 * Reads packaged assets through SDL streams and keeps the data folder through C streams and
 * std::filesystem. FolderAssetSource checks a relative path before joining it to its folder.
 * DiskFileStore's methods that take a path treat an empty one as a failure, so the result of
 * join(), empty for a refused name, can be passed straight on. writeAll() replaces a file in one
 * step, while the writers from openForWriting() and openForAppending() work on the final file
 * directly and need finish() to get their bytes onto the disk.
 */
#include "Files.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace cz {

namespace {

// Packaged paths are relative and stay inside the assets folder.
bool isPackagedPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        // Whole parts are compared, split at either kind of slash: "a/../b" is refused, "a..b/c"
        // passes.
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// SDL_RWops rather than a file stream: on Android the assets live inside the APK.
std::optional<Bytes> readAll(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    Bytes data;
    const Sint64 size = SDL_RWsize(rw);
    // SDL_RWsize() gives a negative number when the size is unknown; the stream is then read in
    // pieces until a read returns 0.
    if (size >= 0) {
        data.resize(size_t(size));
        const size_t got = data.empty() ? 0 : SDL_RWread(rw, data.data(), 1, data.size());
        // Cut to the bytes that arrived, which may be fewer than the size told.
        data.resize(got);
    } else {  // a stream that cannot tell its size
        uint8_t buffer[16384];
        while (size_t got = SDL_RWread(rw, buffer, 1, sizeof buffer)) data.insert(data.end(), buffer, buffer + got);
    }
    SDL_RWclose(rw);
    return data;
}

// Writes with a stream of its own; finish() flushes it to disk before closing.
class DiskFileWriter : public FileWriter {
public:
    // Takes over `f`: finish() closes it, or else the destructor does, without the sync to disk.
    explicit DiskFileWriter(std::FILE* f) : f_(f) {}
    ~DiskFileWriter() override {
        if (f_) std::fclose(f_);
    }
    bool write(const uint8_t* data, size_t size) override {
        return check(f_ && (size == 0 || std::fwrite(data, 1, size, f_) == size));
    }
    bool finish() override {
        if (!f_) return false;
        // Written bytes may still sit in the stream's buffer, so a full disk may first show here.
        // The flush has to come before fsync(), which covers only what the system has been given.
        bool ok = check(std::fflush(f_) == 0);
#if defined(__unix__) || defined(__APPLE__)
        ok = ok && check(fsync(fileno(f_)) == 0);
#endif
        // fclose() stands first in the expression so that it runs even after a failed step. The
        // pointer is then cleared, so the destructor does not close the stream twice and later
        // writes fail.
        ok = check(std::fclose(f_) == 0) && ok;
        f_ = nullptr;
        return ok;
    }
    bool outOfSpace() const override { return full_; }

private:
    bool check(bool ok) {
        // Reads errno right after the failed call, before another one can change it. Once set,
        // full_ stays set for the writer's life.
        if (!ok && (errno == ENOSPC || errno == EDQUOT)) full_ = true;
        return ok;
    }
    std::FILE* f_;
    bool full_ = false;
};

// Closes the stream on success and failure alike, and returns true only if each step worked;
// writeAll() renames the file on the strength of that.
bool writeAndSync(const std::string& path, const Bytes& data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fflush(f) == 0 && ok;
#if defined(__unix__) || defined(__APPLE__)
    // Without it a power cut after the rename can leave an empty file under the final name.
    ok = ok && fsync(fileno(f)) == 0;
#endif
    return std::fclose(f) == 0 && ok;
}

}  // namespace

std::optional<Bytes> FolderAssetSource::read(const std::string& relativePath) {
    if (!isPackagedPath(relativePath)) return std::nullopt;
    // Without a folder the path stays relative; a "/" put before it would make it absolute.
    return readAll(folder_.empty() ? relativePath : folder_ + "/" + relativePath);
}

// Trailing separators are dropped, so "data//" becomes "data", but a lone "/" is kept. A failure
// to create the folder is not reported here; it shows when the folder is used.
DiskFileStore::DiskFileStore(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && (folder_.back() == '/' || folder_.back() == '\\')) folder_.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
}

std::string DiskFileStore::join(const std::string& fileName) const {
    return isPlainFileName(fileName) ? folder_ + "/" + fileName : std::string();
}

bool DiskFileStore::exists(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Also false when there was nothing to remove.
bool DiskFileStore::remove(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::remove(path, ec);
}

bool DiskFileStore::writeAll(const std::string& path, const Bytes& data) {
    if (path.empty()) return false;
    const std::string temporary = path + ".part";
    std::error_code ec;
    if (writeAndSync(temporary, data)) {
        std::filesystem::rename(temporary, path, ec);
        if (!ec) return true;
    }
    // Reached when either the write or the rename failed; the old file under `path` is still as it
    // was.
    std::filesystem::remove(temporary, ec);
    return false;
}

std::unique_ptr<FileWriter> DiskFileStore::openForWriting(const std::string& path) {
    // "wb" empties an existing file at once, whereas "ab" in openForAppending() keeps its bytes
    // and writes after them.
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    if (!f) return nullptr;
    return std::make_unique<DiskFileWriter>(f);
}

std::unique_ptr<FileWriter> DiskFileStore::openForAppending(const std::string& path) {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
    if (!f) return nullptr;
    return std::make_unique<DiskFileWriter>(f);
}

std::optional<uint64_t> DiskFileStore::fileSize(const std::string& path) const {
    std::error_code ec;
    // exists() accepts regular files only, so a folder has no size here.
    if (!exists(path)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return uint64_t(size);
}

bool DiskFileStore::readEach(const std::string& path, const std::function<void(const uint8_t*, size_t)>& piece) const {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // The buffer is reused, so a piece is valid only during its call. A file of 600 KiB arrives as
    // 256, 256 and 88 KiB.
    std::vector<uint8_t> buffer(256 * 1024);
    while (size_t got = std::fread(buffer.data(), 1, buffer.size(), f)) piece(buffer.data(), got);
    // fread() returns 0 both at the end and on an error; ferror() tells them apart. On false,
    // `piece` may already have received part of the file.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

std::optional<uint64_t> DiskFileStore::freeSpace() const {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder_, ec);
    if (ec) return std::nullopt;
    return uint64_t(space.available);
}

bool DiskFileStore::rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (from.empty() || to.empty()) return false;
    std::filesystem::rename(from, to, ec);
    return !ec;
}

std::vector<std::string> DiskFileStore::list() const {
    std::vector<std::string> names;
    std::error_code ec;
    // Sub-folders are neither listed nor entered. An error while stepping ends the loop, and the
    // names found so far are returned.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    return names;
}

}  // namespace cz
