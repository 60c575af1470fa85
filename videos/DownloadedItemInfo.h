#pragma once
// The end of one download, as told to the subscribers of Downloader::onTaskFinished.

#include <functional>
#include <string>

namespace cz {

struct DownloadedItemInfo {
    bool error = false;     // the download failed: nothing was stored
    std::string errorInfo;  // what the child is told when `error` is set
    std::string fileName;   // the file the download was for: subscribers pick their own by it

    static DownloadedItemInfo initWithInfo(bool _error, std::string _errorInfo, std::string _filename) {
        return {_error, std::move(_errorInfo), std::move(_filename)};
    }
};

/// The callback type of Downloader::onTaskFinished.
using delegateTaskFinished = std::function<void(DownloadedItemInfo)>;

}  // namespace cz
