#include "Downloader.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <set>

#include "core/LocalizedMessages.h"
#include "core/Settings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "videos/Sha256.h"
#include "videos/VideoCatalogue.h"

namespace cz {

namespace {

const std::string kDownloadFailed = "Descarga fallida";
const std::string kConnectionLost = "Se ha perdido la conexión";

float frameTime() { return Engine::current()->clock().frameTime(); }

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::optional<uint64_t> number(std::string_view s) {
    uint64_t n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
}

/// "bytes FIRST-LAST/TOTAL" (TOTAL may be "*": 0 here).
struct ContentRange {
    uint64_t first = 0, last = 0, total = 0;
};
std::optional<ContentRange> parseContentRange(const std::string& text) {
    const std::string_view s(text);
    if (s.substr(0, 6) != "bytes ") return std::nullopt;
    const size_t dash = s.find('-', 6), slash = s.find('/', 6);
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return std::nullopt;
    const auto first = number(s.substr(6, dash - 6)), last = number(s.substr(dash + 1, slash - dash - 1));
    const std::string_view total = s.substr(slash + 1);
    const auto whole = total == "*" ? std::optional<uint64_t>(0) : number(total);
    if (!first || !last || !whole || *last < *first || (*whole && *last >= *whole)) return std::nullopt;
    return ContentRange{*first, *last, *whole};
}

// The part file of one download. The main thread sets it up and reads its counters; once the
// transfer has started, its head and body arrive on the transfer's own thread, and the main
// thread reads the rest only after the transfer is done.
class PartFile : public FileWriter {
public:
    PartFile(FileStore& files, std::string path, Downloader::Expected expected)
        : files_(files), part_(path + Downloader::kPartSuffix), meta_(path + Downloader::kMetaSuffix), expected_(std::move(expected)) {
        loadRecord();
    }

    const std::string& path() const { return part_; }
    /// Bytes of the part that a Range request can keep (0: start over) and their validator.
    uint64_t resumeFrom() const { return resumeFrom_; }
    const std::string& validator() const { return validator_; }
    /// Share of the whole file held, 0 to 1; nothing while its length is unknown.
    std::optional<float> fraction() const {
        const uint64_t total = total_.load(std::memory_order_relaxed);
        if (total == 0) return std::nullopt;
        return float(std::min(1.0, double(stored_.load(std::memory_order_relaxed)) / double(total)));
    }
    uint64_t stored() const { return stored_.load(std::memory_order_relaxed); }

    /// The transfer's head (transfer thread): "" to take its body, else why not.
    std::string accept(const HttpHead& head) {
        uint64_t offset = 0, total = 0;
        if (head.status == 206 && resumeFrom_ > 0) {
            const auto range = parseContentRange(head.contentRange);
            const uint64_t announced = range ? range->last - range->first + 1 : 0;
            if (!range || range->first != resumeFrom_ || (range->total && range->last + 1 != range->total) ||
                (head.contentLength >= 0 && uint64_t(head.contentLength) != announced)) {
                dropPart_ = true;
                return "la respuesta parcial no es el resto pedido (Content-Range \"" + head.contentRange + "\" para bytes=" +
                       std::to_string(resumeFrom_) + "-)";
            }
            offset = resumeFrom_;
            total = range->total ? range->total : expected_.size;
        } else if (head.status == 200) {
            total = head.contentLength >= 0 ? uint64_t(head.contentLength) : expected_.size;
        } else {
            return "respuesta HTTP " + std::to_string(head.status) + " en lugar del vídeo";
        }
        if (expected_.size && total && total != expected_.size) {
            dropPart_ = offset > 0;
            return "el servidor anuncia " + std::to_string(total) + " bytes y el catálogo " + std::to_string(expected_.size);
        }
        if (expected_.sha256.empty() && head.contentType.compare(0, 5, "text/") == 0)
            return "la respuesta es una página de texto (" + head.contentType + "), no un vídeo";
        const uint64_t remaining = total > offset ? total - offset : 0;
        if (const auto free = files_.freeSpace(); free && remaining > 0 && (*free < Downloader::kSpareBytes || *free - Downloader::kSpareBytes < remaining)) {
            noSpace_ = true;  // nothing written: a part there stays as it was
            return "no hay sitio para " + std::to_string(remaining) + " bytes: quedan " + std::to_string(*free) + " libres y se dejan siempre " +
                   std::to_string(Downloader::kSpareBytes);
        }
        if (!open(offset)) return "no se puede escribir " + part_;
        // A validator that only says "about the same" (W/) cannot guard a Range request.
        const std::string validator = !head.etag.empty() && head.etag.compare(0, 2, "W/") != 0 ? head.etag : head.lastModified;
        const std::string record = validator + "\n" + std::to_string(total) + "\n";
        if (validator.empty() || validator.find('\n') != std::string::npos || !files_.writeAll(meta_, Bytes(record.begin(), record.end())))
            files_.remove(meta_);  // the part cannot be resumed: the next try starts over
        stored_ = offset;
        total_ = total;
        return "";
    }

    bool write(const uint8_t* data, size_t size) override {
        if (!file_ || !file_->write(data, size)) return fail();
        if (hashing()) hash_.update(data, size);
        stored_.fetch_add(size, std::memory_order_relaxed);
        return true;
    }
    bool finish() override { return file_ && (file_->finish() || fail()); }
    bool outOfSpace() const override { return noSpace_; }

    /// After the transfer, on the main thread: why the whole body is not the file expected.
    std::string mismatch() const {
        const uint64_t size = stored();
        if (expected_.size && size != expected_.size)
            return "el fichero recibido tiene " + std::to_string(size) + " bytes y el catálogo dice " + std::to_string(expected_.size);
        if (hashing() && hash_.hex() != expected_.sha256)
            return "el SHA-256 del fichero recibido es " + hash_.hex() + " y el catálogo dice " + expected_.sha256;
        return "";
    }
    /// The part cannot become the file (the device filled, other bytes than asked for, more than
    /// all of it).
    bool mustGo() const {
        const uint64_t total = total_.load();
        return dropPart_ || (total && stored() > total);
    }
    void close() { file_.reset(); }
    void removeAll() {
        close();
        files_.remove(part_);
        files_.remove(meta_);
    }
    void forgetRecord() { files_.remove(meta_); }

private:
    bool hashing() const { return !expected_.sha256.empty(); }
    bool fail() {
        // A device that filled up gets the room of the part back.
        if (file_ && file_->outOfSpace()) noSpace_ = dropPart_ = true;
        return false;
    }
    // The record beside a part: its validator and the whole length.
    void loadRecord() {
        const auto size = files_.fileSize(part_);
        if (!size || *size == 0) return;
        std::string record;
        files_.readEach(meta_, [&](const uint8_t* d, size_t n) { record.append(reinterpret_cast<const char*>(d), n); });
        const size_t end = record.find('\n');
        if (end == std::string::npos || end == 0) return;
        const auto total = number(std::string_view(record).substr(end + 1, record.size() - end - 2));
        if (!total || record.back() != '\n') return;
        if (*total && *size >= *total) return;  // whole but not stored: fetch it again
        if (expected_.size && *total && *total != expected_.size) return;  // another file than the catalogue's
        validator_ = record.substr(0, end);
        resumeFrom_ = *size;
        stored_ = *size;
        total_ = *total ? *total : expected_.size;
    }
    bool open(uint64_t offset) {
        hash_.reset();
        if (offset == 0) {
            file_ = files_.openForWriting(part_);
            return file_ != nullptr;
        }
        // The digest covers the whole file: the bytes kept are read again first.
        uint64_t read = 0;
        if (hashing() && !files_.readEach(part_, [&](const uint8_t* d, size_t n) {
                const size_t take = size_t(std::min<uint64_t>(n, offset - std::min(read, offset)));
                hash_.update(d, take);
                read += take;
            }))
            return false;
        if (hashing() && read != offset) return false;
        file_ = files_.openForAppending(part_);
        return file_ != nullptr && files_.fileSize(part_) == offset;
    }

    FileStore& files_;
    const std::string part_, meta_;
    const Downloader::Expected expected_;
    uint64_t resumeFrom_ = 0;
    std::string validator_;
    std::atomic<uint64_t> stored_{0}, total_{0};
    // Transfer thread, then the main thread once the transfer is done:
    std::unique_ptr<FileWriter> file_;
    Sha256 hash_;
    bool noSpace_ = false;
    bool dropPart_ = false;
};

}  // namespace

std::string Downloader::joinPath(const std::string& folder, const std::string& file) {
    if (!isPlainFileName(file)) return "";
    if (folder.empty()) return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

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
        transfer = engine->http()->get(url, {.sink = sink,
                                             .finishSink = true,
                                             .resumeFrom = sink->resumeFrom(),
                                             .ifRange = sink->validator(),
                                             .onHead = [sink](const HttpHead& head) { return sink->accept(head); }});
    } else if (!part) {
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
            const float progress = part->fraction().value_or(transfer->progress());
            callbackProgress(progress * 100);
            // Bytes count as progress too: a body of unannounced length still rises; and a part
            // started over (the server's file changed) rises again from nothing.
            const uint64_t bytes = part->stored();
            if (bytes < lastBytes) lastProgress = -1.0f;
            if (lastProgress < progress || bytes > lastBytes) {
                lastProgress = std::max(lastProgress, progress);
                lastBytes = bytes;
                timeElapsed = 0;
            }
        }
        firstStep = false;
        if (!transfer || transfer->done()) {
            std::string cause = transfer ? transfer->error() : part ? "no transfer" : files ? "the file name is not a plain name" : "no data folder";
            // A part the server says ends past its file (416) cannot be resumed: start over next time.
            const bool pastTheEnd = transfer && transfer->status() == 416 && part->resumeFrom() > 0;
            transfer.reset();
            bool wrongWhole = false;  // the whole body came, and it is not the file expected
            if (cause.empty()) wrongWhole = !(cause = part->mismatch()).empty();
            error = !cause.empty();
            std::string message = kDownloadFailed;
            if (part) {
                part->close();
                if (!error && !files->rename(part->path(), path)) cause = "no se pudo guardar el fichero", error = true;
                if (!error) part->forgetRecord();
                else if (part->outOfSpace()) message = LocalizedMessages::kMessageNoSpace;
                // A full disk, other bytes than asked for or a wrong whole cannot be resumed.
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
        if (timeElapsed > kTimeOut) {
            transfer.reset();  // aborts it; the part stays for the next try
            part->close();
            onTaskFinished.raise(DownloadedItemInfo::initWithInfo(true, kConnectionLost, fileName));
            co_return;
        }
        co_await nextFrame();
    }
}

bool Downloader::checkIfFileExists(const std::string& _file, const std::string& _path) {
    FileStore* files = Engine::current() ? Engine::current()->files() : nullptr;
    const std::string path = joinPath(_path, _file);
    return files && !path.empty() && files->exists(path);
}

bool Downloader::deleteFile(const std::string& _file, const std::string& _path) {
    if (!checkIfFileExists(_file, _path)) return false;
    return Engine::current()->files()->remove(joinPath(_path, _file));
}

Sequence Downloader::checkInternetConnection(std::function<void(bool)> action) {
    Log::info("Conectando con Google...");
    HttpClient* http = Engine::current()->http();
    std::unique_ptr<HttpTransfer> transfer = http ? http->get(Settings::current().connectivityUrl, {.followRedirects = false}) : nullptr;
    float waited = 0;
    co_await nextFrame();
    while (transfer && !transfer->done() && waited <= kConnectivityTimeOut) {
        waited += frameTime();
        co_await nextFrame();
    }
    const bool reached = transfer && transfer->done() && transfer->error().empty() && (transfer->status() == 200 || transfer->status() == 204);
    transfer.reset();
    action(reached);
}

int Downloader::removeUnfinishedDownloads(FileStore& files, const std::vector<std::string>& keep) {
    const std::set<std::string> kept(keep.begin(), keep.end());
    const std::vector<std::string> names = files.list();
    const std::set<std::string> present(names.begin(), names.end());
    int removed = 0;
    for (const std::string& name : names) {
        if (endsWith(name, kMetaSuffix + kPartSuffix)) {  // a record half written when the app stopped
            files.remove(files.join(name));
        } else if (endsWith(name, kMetaSuffix)) {
            const std::string video = name.substr(0, name.size() - kMetaSuffix.size());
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
