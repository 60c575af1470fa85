#pragma once
// The network and file operations of the videos: downloading a file into a folder with its
// progress, testing for and deleting a stored file, and telling whether the internet can be
// reached. The two that take time are sequences that the caller runs on its own component, so
// they stop when it is destroyed.
//
// A download writes the body as it arrives to "<file>.part" beside the final name, flushes it to
// disk and renames it over the final name only when the whole body arrived; a failure, a stall of
// more than 60 s of frame time, or the end of the sequence (its component destroyed, the app
// stopped) removes the part file, and an existing file of the final name stays untouched. Part
// files left by a killed app are removed at start (removeUnfinishedDownloads).

#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Sequence.h"
#include "videos/DownloadedItemInfo.h"

namespace cz {

class FileStore;

class Downloader {
public:
    /// Seconds of frame time without a rise of the progress after which a download is given up.
    static constexpr float maxTimeDownlading = 60.0f;
    /// Seconds of frame time after which the connectivity check answers false.
    static constexpr float kConnectivityTimeOut = 10.0f;
    /// Suffix of a file still arriving.
    static inline const std::string kPartSuffix = ".part";

    /// Fetches `url` into `savePath`/`fileName`, calling `callbackProgress` with the percentage
    /// (0 to 100) every frame from the second step on; raises onTaskFinished once at the end.
    static Sequence downloadFromUrl(std::string url, std::string savePath, std::string fileName,
                                    std::function<void(float)> callbackProgress);
    /// True when `_path`/`_file` exists.
    static bool checkIfFileExists(const std::string& _file, const std::string& _path);
    /// Deletes `_path`/`_file`; false when there was no such file (or it could not be deleted).
    static bool deleteFile(const std::string& _file, const std::string& _path);
    /// Fetches the connectivity address and calls `action` with true when it answered without an
    /// error, false on an error or after kConnectivityTimeOut.
    static Sequence checkInternetConnection(std::function<void(bool)> action);
    /// Removes the part files that a killed app left in the data folder; returns how many.
    static int removeUnfinishedDownloads(FileStore& files);

    /// The full path of a file in a folder.
    static std::string joinPath(const std::string& folder, const std::string& file);

    static void subscribe(const Component* subscriber, delegateTaskFinished callback) {
        onTaskFinished.subscribe(subscriber, std::move(callback));
    }
    static void unsubscribe(const void* subscriber) { onTaskFinished.unsubscribe(subscriber); }
    static size_t subscriberCount() { return onTaskFinished.size(); }

private:
    static inline Event<DownloadedItemInfo> onTaskFinished;
};

}  // namespace cz
