#pragma once
// The network and file operations of the videos: downloading a file into a folder with its
// progress, testing for and deleting a stored file, and telling whether the internet can be
// reached. The two that take time are sequences that the caller runs on its own component, so
// they stop when it is destroyed.
//
// A download writes the body as it arrives to "<file>.part" beside the final name, flushes it to
// disk and renames it over the final name only when the whole body arrived and matched the size
// and SHA-256 expected of it (when known); an existing file of the final name stays untouched
// until then. A cut or failed transfer, a stall of more than 60 s of frame time, or the end of
// the sequence (its component destroyed, the app stopped) keeps the part file, and beside it
// "<file>.part.meta" with the server's validator (its ETag, else its Last-Modified date) and the
// whole length: the next download of that file asks only for the rest (`Range`, guarded by
// `If-Range`), and a server whose file changed sends it whole again. A part that cannot be right
// (a wrong size or digest, a Range answer for other bytes, a full disk) is removed. Part files
// of videos no longer in the catalogue are removed at start (removeUnfinishedDownloads).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Sequence.h"
#include "videos/DownloadedItemInfo.h"
#include "videos/PartFile.h"

namespace cz {

class FileStore;

class Downloader {
public:
    /// Seconds of frame time without a rise of the progress after which a download is given up.
    static constexpr float maxTimeDownlading = 60.0f;
    /// Seconds of frame time after which the connectivity check answers false.
    static constexpr float kConnectivityTimeOut = 10.0f;
    /// Bytes a download leaves free on the device (a full device stops other apps too).
    static constexpr uint64_t kSpareBytes = PartFile::kSpareBytes;
    /// Suffixes of a file still arriving and of what is known of it.
    static inline const std::string kPartSuffix = PartFile::kPartSuffix;
    static inline const std::string kMetaSuffix = PartFile::kMetaSuffix;

    using Expected = ExpectedFile;

    /// Fetches `url` into `savePath`/`fileName` (resuming a part left by an earlier try), calling
    /// `callbackProgress` with the percentage (0 to 100) every frame from the second step on;
    /// raises onTaskFinished once at the end. Without `expected.sha256`, an answer of type text/*
    /// (a captive portal's page) is refused.
    static Sequence downloadFromUrl(std::string url, std::string savePath, std::string fileName,
                                    std::function<void(float)> callbackProgress, Expected expected = {});
    /// True when `_path`/`_file` exists (false for a file name that is not a plain name).
    static bool checkIfFileExists(const std::string& _file, const std::string& _path);
    /// Deletes `_path`/`_file`; false when there was no such file (or it could not be deleted).
    static bool deleteFile(const std::string& _file, const std::string& _path);
    /// Fetches the connectivity address and calls `action` with true when it answered what a
    /// reachable site answers: a whole 200 or 204 from that address itself (no redirect, which is
    /// what a captive portal sends, and no other status), false otherwise or after
    /// kConnectivityTimeOut.
    static Sequence checkInternetConnection(std::function<void(bool)> action);
    /// Removes the part files (and what is known of them) of files not in `keep`, and the
    /// half-written records a killed app left; returns how many parts went.
    static int removeUnfinishedDownloads(FileStore& files, const std::vector<std::string>& keep);
    /// The same, keeping the parts of the videos of the catalogue.
    static int removeUnfinishedDownloads(FileStore& files);

    /// The full path of a plain file name in a folder; "" for a name that is not plain.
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
