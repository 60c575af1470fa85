/*
 * Runs video downloads from the frame loop: each step looks at a transfer, reports progress, then
 * waits for the next frame or ends. The transfer writes the body into a PartFile, which judges
 * what can be resumed and whether the result is right; the rename to the final name happens here,
 * once the transfer is gone and the part closed. The finishing event is shared by all downloads,
 * so subscribers tell theirs by file name. The remaining functions test, delete and clean up
 * stored files and probe the connection.
 */
#include "Downloader.h"

#include <algorithm>
#include <set>

#include "core/LocalizedMessages.h"
#include "core/Settings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "videos/PartFile.h"
#include "videos/VideoCatalogue.h"

namespace cz {

namespace {

// These two texts travel in the finishing event; the technical cause goes only to the log.
const std::string kDownloadFailed = "Descarga fallida";
const std::string kConnectionLost = "Se ha perdido la conexión";

float frameTime() { return Engine::current()->clock().frameTime(); }

// The comparison is strict, so a name that is nothing but the suffix does not match and the stem
// left after cutting it is never empty.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Only the file name is checked, not the folder. "videos" and "videos/" with "a.mp4" both give
// "videos/a.mp4".
std::string Downloader::joinPath(const std::string& folder, const std::string& file) {
    if (!isPlainFileName(file)) return "";
    if (folder.empty()) return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

// Parameters are taken by value because the sequence outlives the call that starts it. If the
// sequence is destroyed while waiting, its locals go in reverse order and no event is raised.
Sequence Downloader::downloadFromUrl(std::string url, std::string savePath, std::string fileName,
                                     std::function<void(float)> callbackProgress, Expected expected) {
    Engine* engine = Engine::current();
    FileStore* files = engine->files();
    const std::string path = joinPath(savePath, fileName);
    std::unique_ptr<PartFile> part;
    if (files && !path.empty()) part = std::make_unique<PartFile>(*files, path, expected);
    std::unique_ptr<HttpTransfer> transfer;  // after the part: it stops writing before the part goes
    if (part && engine->http()) {
        if (part->resumeFrom() > 0)
            Log::info("Se reanuda la descarga de " + fileName + " desde el byte " + std::to_string(part->resumeFrom()) + ".");
        PartFile* sink = part.get();
        // A transfer exists only when there is a part, so the code below uses the part unchecked
        // wherever it has a transfer.
        transfer = engine->http()->get(url, {.sink = sink,
                                             .finishSink = true,
                                             .resumeFrom = sink->resumeFrom(),
                                             .ifRange = sink->validator(),
                                             .onHead = [sink](const HttpHead& head) { return sink->accept(head); }});
    } else if (files && !part) {
        Log::info("No se puede guardar \"" + fileName + "\" en la carpeta de datos: no es un nombre de fichero sencillo.");
    }

    float kTimeOut = maxTimeDownlading;
    float timeElapsed = 0;
    float lastProgress = -1.0f;
    uint64_t lastBytes = 0;
    bool error = false;
    bool firstStep = true;
    for (;;) {
        if (!firstStep && transfer) {
            // The part's fraction includes the bytes kept from an earlier try: resuming at 600 of
            // 1000 starts at 60 %. The transfer's own figure is used when the whole length is
            // unknown.
            const float progress = part->fraction().value_or(transfer->progress());
            callbackProgress(progress * 100);
            // Bytes count as progress too: a body of unannounced length still rises; and a part
            // started over (the server's file changed) rises again from nothing.
            const uint64_t bytes = part->stored();
            // If 600 bytes were stored and the server sends the file anew, the count falls to 0;
            // going back to -1 lets a progress of 0 count as a rise, which also sets lastBytes to
            // 0 and restarts the stall clock.
            if (bytes < lastBytes) lastProgress = -1.0f;
            if (lastProgress < progress || bytes > lastBytes) {
                lastProgress = std::max(lastProgress, progress);
                lastBytes = bytes;
                timeElapsed = 0;
            }
        }
        firstStep = false;
        // Without a transfer this ends on the first step, with a cause that says which
        // precondition was missing. An empty cause means success from here on.
        if (!transfer || transfer->done()) {
            std::string cause = transfer ? transfer->error()
                                : part   ? "no transfer"
                                : files  ? "the file name is not a plain name"
                                         : "no data folder";
            // A part the server says ends past its file (416) cannot be resumed: start over next time.
            const bool pastTheEnd = transfer && transfer->status() == 416 && part->resumeFrom() > 0;
            // The status and error are read above because they go with the transfer; it must be
            // gone before the part is checked and closed, as it writes into it.
            transfer.reset();
            bool wrongWhole = false;  // the whole body came, and it is not the file expected
            if (cause.empty()) wrongWhole = !(cause = part->mismatch()).empty();
            error = !cause.empty();
            std::string message = kDownloadFailed;
            if (part) {
                part->close();
                // The rename comes after the close and only for a body that passed the checks, so
                // a file already under the final name survives a failed download.
                if (!error && !files->rename(part->path(), path)) cause = "no se pudo guardar el fichero", error = true;
                if (!error) part->forgetRecord();
                else if (part->outOfSpace()) message = LocalizedMessages::kMessageNoSpace;
                // A device that filled, other bytes than asked for, a wrong whole or a part past
                // the end cannot be resumed.
                if (error && (part->mustGo() || wrongWhole || pastTheEnd)) part->removeAll();
            }
            if (error) {
                Log::info("Descarga fallida.");
                Log::info("Motivo: " + cause + " (" + url + ")");
            }
            onTaskFinished.raise(DownloadedItemInfo::initWithInfo(error, message, fileName));
            co_return;
        }
        timeElapsed += frameTime();
        // The clock counts frame time since the last rise, not since the start, so a slow download
        // that keeps moving is not cut off.
        if (timeElapsed > kTimeOut) {
            transfer.reset();  // aborts it; the part stays for the next try
            part->close();
            onTaskFinished.raise(DownloadedItemInfo::initWithInfo(true, kConnectionLost, fileName));
            co_return;
        }
        co_await nextFrame();
    }
}

// Answers false when there is no engine or no data folder, as well as for a name that is not
// plain.
bool Downloader::checkIfFileExists(const std::string& _file, const std::string& _path) {
    FileStore* files = Engine::current() ? Engine::current()->files() : nullptr;
    const std::string path = joinPath(_path, _file);
    return files && !path.empty() && files->exists(path);
}

bool Downloader::deleteFile(const std::string& _file, const std::string& _path) {
    // This check also guarantees that the engine and its file store are there for the next line.
    if (!checkIfFileExists(_file, _path)) return false;
    return Engine::current()->files()->remove(joinPath(_path, _file));
}

Sequence Downloader::checkInternetConnection(std::function<void(bool)> action) {
    Log::info("Conectando con Google...");
    HttpClient* http = Engine::current()->http();
    std::unique_ptr<HttpTransfer> transfer = http ? http->get(Settings::current().connectivityUrl, {.followRedirects = false})
                                                  : nullptr;
    float waited = 0;
    co_await nextFrame();
    // The wait ends when the transfer is done or the time is up; without an HTTP client it is
    // skipped and the answer is false.
    while (transfer && !transfer->done() && waited <= kConnectivityTimeOut) {
        waited += frameTime();
        co_await nextFrame();
    }
    // A transfer still running at the time limit counts as not reached. The result is worked out
    // before the transfer is released, and the action runs last.
    const bool reached = transfer && transfer->done() && transfer->error().empty() &&
                         (transfer->status() == 200 || transfer->status() == 204);
    transfer.reset();
    action(reached);
}

// Works from one listing taken at the start, so removals do not disturb the loop. The count covers
// part files only, not records.
int Downloader::removeUnfinishedDownloads(FileStore& files, const std::vector<std::string>& keep) {
    const std::set<std::string> kept(keep.begin(), keep.end());
    const std::vector<std::string> names = files.list();
    const std::set<std::string> present(names.begin(), names.end());
    int removed = 0;
    for (const std::string& name : names) {
        // The order of these tests matters: a half-written record also ends in the part suffix and
        // would otherwise be taken for a part and counted.
        if (endsWith(name, kMetaSuffix + kPartSuffix)) {  // a record half written when the app stopped
            files.remove(files.join(name));
        } else if (endsWith(name, kMetaSuffix)) {
            const std::string video = name.substr(0, name.size() - kMetaSuffix.size());
            // A record is of use only beside its part, so it goes when the part is absent, even
            // for a file in the keep list.
            if (!kept.count(video) || !present.count(video + kPartSuffix)) files.remove(files.join(name));
        } else if (endsWith(name, kPartSuffix)) {
            if (kept.count(name.substr(0, name.size() - kPartSuffix.size()))) continue;
            if (files.remove(files.join(name))) {
                Log::info("Borrada una descarga sin terminar: " + name);
                ++removed;
            }
        }
    }
    return removed;
}

int Downloader::removeUnfinishedDownloads(FileStore& files) {
    return removeUnfinishedDownloads(files, VideoCatalogue::storedFileNames());
}

}  // namespace cz
