/*
 * Turns long network work into sequences that advance one step per frame, with plain file helpers
 * beside them. A download passes bytes from the transfer through a writer into a part file, and
 * each pass of its loop reports progress, looks for the end and counts the time without a rise.
 * Both ways of ending raise the one shared event, so subscribers have to recognise their file by
 * its name. The connectivity check follows the same polling pattern but answers through its own
 * callback.
 */
#include "Downloader.h"

#include "core/Settings.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace cz {

namespace {

const std::string kDownloadFailed = "Descarga fallida";
const std::string kConnectionLost = "Se ha perdido la conexión";

// The part file of one download: removed when the download ends without storing it.
struct PartFile {
    FileStore* files;
    std::string path;
    bool kept = false;
    PartFile(FileStore* f, std::string p) : files(f), path(std::move(p)) {}
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    // Covers the endings that never reach an explicit discard, such as the sequence being
    // destroyed while it waits for a frame.
    ~PartFile() { discard(); }
    // Works at most once: `kept` is set even after a removal, so the destructor's later call does
    // nothing. A null file store is accepted because downloadFromUrl builds this object before it
    // tests the store.
    void discard() {
        if (!kept && files && files->exists(path)) files->remove(path);
        kept = true;
    }
};

float frameTime() { return Engine::current()->clock().frameTime(); }

}  // namespace

// Adds a slash only where one is lacking: "data" and "a.mp4" give "data/a.mp4", and so do "data/"
// and "a.mp4". An empty folder leaves the file name alone, without a leading slash.
std::string Downloader::joinPath(const std::string& folder, const std::string& file) {
    if (folder.empty()) return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

Sequence Downloader::downloadFromUrl(std::string url, std::string savePath, std::string fileName,
                                     std::function<void(float)> callbackProgress) {
    Engine* engine = Engine::current();
    FileStore* files = engine->files();
    const std::string path = joinPath(savePath, fileName);
    // Declared before the writer and the transfer, so it is destroyed after them: the part file is
    // removed only when nothing writes to it any more.
    PartFile part(files, path + kPartSuffix);
    std::unique_ptr<FileWriter> writer = files ? files->openForWriting(part.path) : nullptr;
    std::unique_ptr<HttpTransfer> transfer;  // after the writer: it stops writing before the writer goes
    if (writer && engine->http()) transfer = engine->http()->get(url, {.sink = writer.get(), .finishSink = true});
    else if (!writer) Log::info("No se puede escribir en la carpeta de datos: " + part.path);

    float kTimeOut = maxTimeDownlading;
    float timeElapsed = 0;
    // Starts below zero so that a first reading of 0 already counts as a rise.
    float lastProgress = -1.0f;
    uint64_t lastBytes = 0;
    bool error = false;
    bool firstStep = true;
    for (;;) {
        if (!firstStep && transfer) {
            const float progress = transfer->progress();
            callbackProgress(progress * 100);
            // Bytes count as progress too: a body of unannounced length still rises.
            const uint64_t bytes = transfer->bytesReceived();
            if (lastProgress < progress || bytes > lastBytes) {
                lastProgress = std::max(lastProgress, progress);
                lastBytes = bytes;
                timeElapsed = 0;
            }
        }
        firstStep = false;
        // A missing transfer (no file store, no writer or no HTTP client) ends here on the first
        // pass, so it reaches subscribers as an ordinary failed download.
        if (!transfer || transfer->done()) {
            const std::string cause = transfer ? transfer->error() : "no transfer";
            error = !cause.empty();
            transfer.reset();
            if (!error) {
                // The transfer flushed the part file to disk on its own thread.
                const bool stored = files->rename(part.path, path);
                if (stored) part.kept = true;
                else error = true;
            }
            writer.reset();
            part.discard();
            if (error) {
                Log::info("Descarga fallida.");
                Log::info("Motivo: " + (cause.empty() ? std::string("no se pudo guardar el fichero") : cause) + " (" + url + ")");
            }
            // Raised after the rename and the clean-up, so a subscriber that looks at the folder
            // finds the final state. The failure text is passed on success too and means something
            // only when `error` is set.
            onTaskFinished.raise(DownloadedItemInfo::initWithInfo(error, kDownloadFailed, fileName));
            co_return;
        }
        // Counts only the time since the last rise, so a slow download that keeps moving has no
        // overall limit.
        timeElapsed += frameTime();
        if (timeElapsed > kTimeOut) {
            transfer.reset();  // aborts it
            writer.reset();
            part.discard();
            onTaskFinished.raise(DownloadedItemInfo::initWithInfo(true, kConnectionLost, fileName));
            co_return;
        }
        co_await nextFrame();
    }
}

bool Downloader::checkIfFileExists(const std::string& _file, const std::string& _path) {
    FileStore* files = Engine::current() ? Engine::current()->files() : nullptr;
    // An empty name is refused first, because joined with a folder it would give the path of the
    // folder itself.
    return files && !_file.empty() && files->exists(joinPath(_path, _file));
}

bool Downloader::deleteFile(const std::string& _file, const std::string& _path) {
    // This test also establishes that the engine and its file store exist, which the next line
    // relies on.
    if (!checkIfFileExists(_file, _path)) return false;
    return Engine::current()->files()->remove(joinPath(_path, _file));
}

Sequence Downloader::checkInternetConnection(std::function<void(bool)> action) {
    Log::info("Conectando con Google...");
    HttpClient* http = Engine::current()->http();
    std::unique_ptr<HttpTransfer> transfer = http ? http->get(Settings::current().connectivityUrl, {}) : nullptr;
    float waited = 0;
    co_await nextFrame();
    // Without a client or a transfer the loop is skipped and the answer is false, one frame after
    // the start.
    while (transfer && !transfer->done() && waited <= kConnectivityTimeOut) {
        waited += frameTime();
        co_await nextFrame();
    }
    // `done` is asked again because the loop also ends on time: a transfer still running counts as
    // not reached, while one that finished in the last frame counts by its result.
    const bool reached = transfer && transfer->done() && transfer->error().empty();
    transfer.reset();
    action(reached);
}

// Matches by suffix alone, so it has to run before any download starts: the part file of a running
// one would match as well.
int Downloader::removeUnfinishedDownloads(FileStore& files) {
    int removed = 0;
    for (const std::string& name : files.list()) {
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // shorter name. "a.mp4.part" has 10 characters, so the 5 from position 5 are compared; a
        // file called just ".part" is left alone.
        if (name.size() <= kPartSuffix.size() || name.compare(name.size() - kPartSuffix.size(), kPartSuffix.size(), kPartSuffix) != 0)
            continue;
        if (files.remove(files.join(name))) {
            Log::info("Borrada una descarga sin terminar: " + name);
            ++removed;
        }
    }
    return removed;
}

}  // namespace cz
