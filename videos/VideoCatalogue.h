#pragma once
// The videos of each level, from content/videos/videos.json (compiled into the app): for each
// level five parallel arrays (title keys, cover sprites, stored file names without ".mp4", and
// the streaming and download addresses, which are the same). Addresses are the content server
// setting joined with each entry's path.

#include <string>
#include <vector>

namespace cz {

struct VideoCatalogue {
    std::vector<std::string> arrayVideoTitlesLevel1, arrayVideoTitlesLevel2, arrayVideoTitlesLevel3;
    std::vector<std::string> arraySpriteNamesLevel1, arraySpriteNamesLevel2, arraySpriteNamesLevel3;
    std::vector<std::string> arrayVideoFileNamesLevel1, arrayVideoFileNamesLevel2, arrayVideoFileNamesLevel3;
    std::vector<std::string> arrayVideoURLsForStreamingLevel1, arrayVideoURLsForStreamingLevel2, arrayVideoURLsForStreamingLevel3;
    std::vector<std::string> arrayVideoURLsForDownloadLevel1, arrayVideoURLsForDownloadLevel2, arrayVideoURLsForDownloadLevel3;

    /// One level's five arrays.
    struct Level {
        const std::vector<std::string>* titles;
        const std::vector<std::string>* sprites;
        const std::vector<std::string>* fileNames;
        const std::vector<std::string>* streaming;
        const std::vector<std::string>* download;
    };
    /// The arrays of level 1, 2 or 3; null arrays for any other level.
    Level level(int n) const;

    /// The catalogue with the addresses of `contentServer` ("https://host/base", with or without
    /// a final "/").
    static VideoCatalogue make(const std::string& contentServer);
    /// `contentServer` joined with an entry's path ("/uploads/...").
    static std::string address(const std::string& contentServer, const std::string& path);
};

}  // namespace cz
