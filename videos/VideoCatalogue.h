#pragma once
// The videos of each level, from content/videos/videos.json (compiled into the app): for each
// level five parallel arrays (title keys, cover sprites, stored file names without ".mp4", and
// the streaming and download addresses, which are the same), and beside them each video's size
// in bytes and SHA-256 where the catalogue gives them (0 and "" where not). Addresses are the
// content server setting joined with each entry's path. An entry whose file is not a plain name
// (such as "../escaped"), or whose size or digest is malformed, is skipped with a log line.

#include <cstdint>

#include <string>
#include <vector>

namespace cz {

struct VideoCatalogue {
    std::vector<std::string> arrayVideoTitlesLevel1, arrayVideoTitlesLevel2, arrayVideoTitlesLevel3;
    std::vector<std::string> arraySpriteNamesLevel1, arraySpriteNamesLevel2, arraySpriteNamesLevel3;
    std::vector<std::string> arrayVideoFileNamesLevel1, arrayVideoFileNamesLevel2, arrayVideoFileNamesLevel3;
    std::vector<std::string> arrayVideoURLsForStreamingLevel1, arrayVideoURLsForStreamingLevel2, arrayVideoURLsForStreamingLevel3;
    std::vector<std::string> arrayVideoURLsForDownloadLevel1, arrayVideoURLsForDownloadLevel2, arrayVideoURLsForDownloadLevel3;
    std::vector<uint64_t> arrayVideoSizesLevel1, arrayVideoSizesLevel2, arrayVideoSizesLevel3;
    std::vector<std::string> arrayVideoSha256Level1, arrayVideoSha256Level2, arrayVideoSha256Level3;

    /// What a stored file's name ends with.
    static inline const std::string kVideoExtension = ".mp4";

    /// One level's five arrays.
    struct Level {
        const std::vector<std::string>* titles;
        const std::vector<std::string>* sprites;
        const std::vector<std::string>* fileNames;
        const std::vector<std::string>* streaming;
        const std::vector<std::string>* download;
        const std::vector<uint64_t>* sizes;
        const std::vector<std::string>* digests;
    };
    /// The arrays of level 1, 2 or 3; null arrays for any other level.
    Level level(int n) const;

    /// The catalogue with the addresses of `contentServer` ("https://host/base", with or without
    /// a final "/").
    static VideoCatalogue make(const std::string& contentServer);
    /// The catalogue read from the JSON text of a videos.json (for tests of the reader).
    static VideoCatalogue fromText(const std::string& json, const std::string& contentServer);
    /// The stored file names ("video1_1.mp4") of every level's videos.
    static std::vector<std::string> storedFileNames();
    /// `contentServer` joined with an entry's path ("/uploads/...").
    static std::string address(const std::string& contentServer, const std::string& path);

    /// One video as the catalogue file gives it.
    struct Entry {
        std::string title, cover, file, path;
        uint64_t size = 0;   // 0: not given
        std::string sha256;  // "": not given
    };

private:
    static VideoCatalogue build(const std::vector<std::vector<Entry>>& entries, const std::string& contentServer);
};

}  // namespace cz
