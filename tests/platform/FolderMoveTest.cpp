// The stored videos' move to the data folder's new place: every file arrives whole, none is lost,
// and a move cut short resumes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/FolderMove.h"

namespace cz::test {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = read(e.path());
    return files;
}

class FolderMoveTest : public ::testing::Test {
protected:
    void SetUp() override { base = makeBase(fs::temp_directory_path()); }
    void TearDown() override {
        for (const fs::path& b : bases) fs::remove_all(b);
    }
    fs::path makeBase(const fs::path& under) {
        const fs::path b = under / ("cantaluz-move-" + std::to_string(::getpid()) + "-" + std::to_string(bases.size()));
        fs::remove_all(b);
        fs::create_directories(b);
        bases.push_back(b);
        return b;
    }
    // What a user of the first data folder has stored: two videos, half a download, a sub-folder.
    std::map<std::string, std::string> storeOldFiles(const fs::path& old) {
        std::string video(3 * 65536 + 17, '\0');
        for (size_t i = 0; i < video.size(); ++i) video[i] = char(i * 7 % 251);
        const std::map<std::string, std::string> files = {{"video1_1.mp4", video},
                                                          {"video2_3.mp4", "ftypisom short one"},
                                                          {"video1_5.mp4.part", "half"},
                                                          {"empty.mp4", ""},
                                                          {"extra/notes.txt", "kept too"}};
        for (const auto& [name, bytes] : files) write(old / name, bytes);
        return files;
    }

    fs::path base;
    std::vector<fs::path> bases;
};

TEST_F(FolderMoveTest, EveryStoredFileMovesUntouchedAndTheOldFolderGoes) {
    const fs::path old = base / "Cantaluz" / "Cantaluz", now = base / "cantaluz";
    const auto files = storeOldFiles(old);
    EXPECT_TRUE(moveFolderContents(old.string(), now.string()).empty());
    EXPECT_EQ(filesUnder(now), files);
    EXPECT_FALSE(fs::exists(old));
    // Done once: a second start finds nothing to move and changes nothing.
    EXPECT_TRUE(moveFolderContents(old.string(), now.string()).empty());
    EXPECT_EQ(filesUnder(now), files);
}

TEST_F(FolderMoveTest, AMoveCutShortResumesAndNamesTakenByOtherBytesKeepBoth) {
    const fs::path old = base / "old", now = base / "new";
    auto files = storeOldFiles(old);
    // Cut short: one file moved whole but not yet removed from the old place, another moved,
    // a copy across file systems left half-written.
    write(now / "video1_1.mp4", files["video1_1.mp4"]);
    fs::rename(old / "video2_3.mp4", now / "video2_3.mp4");
    write(now / "empty.mp4.moving", "garbage");
    // A different file under a name the new folder already holds.
    write(now / "video1_5.mp4.part", "newer half");

    const std::vector<std::string> left = moveFolderContents(old.string(), now.string());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0].find("video1_5.mp4.part: a different file of that name is already in"), std::string::npos) << left[0];
    EXPECT_EQ(read(old / "video1_5.mp4.part"), "half");
    files["video1_5.mp4.part"] = "newer half";
    EXPECT_EQ(filesUnder(now), files);
    EXPECT_EQ(filesUnder(old).size(), 1u);
}

TEST_F(FolderMoveTest, AcrossFileSystemsAFileIsCopiedWholeBeforeTheOriginalGoes) {
    struct stat a {
    }, b{};
    if (!fs::is_directory("/dev/shm") || ::stat("/dev/shm", &a) != 0 || ::stat(base.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system (/dev/shm) beside " << base;
    const fs::path old = makeBase("/dev/shm") / "old", now = base / "new";
    const auto files = storeOldFiles(old);
    EXPECT_TRUE(moveFolderContents(old.string(), now.string()).empty());
    EXPECT_EQ(filesUnder(now), files);
    EXPECT_FALSE(fs::exists(old));
}

TEST_F(FolderMoveTest, ATargetThatCannotBeMadeLosesNothing) {
    const fs::path old = base / "old", blocked = base / "blocked";
    const auto files = storeOldFiles(old);
    write(blocked, "a file, not a folder");
    const std::vector<std::string> left = moveFolderContents(old.string(), (blocked / "new").string());
    EXPECT_FALSE(left.empty());
    EXPECT_EQ(filesUnder(old), files);
}

}  // namespace
}  // namespace cz::test
