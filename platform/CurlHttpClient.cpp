/*
 * Downloads over HTTP and HTTPS through a libcurl loaded at run time, with one worker thread per
 * client driving its transfers. CurlHttpClient::get() puts a TransferState in a mutex-guarded
 * queue and wakes the worker, which gives it a curl handle, passes the body to the caller's sink
 * from curl's callbacks and settles the outcome in finish(). The returned CurlTransfer reads the
 * same state: atomics while it runs, error and status once `done` is set. The first get() starts
 * the worker; the client's destructor joins it and marks leftover transfers done, so a
 * CurlTransfer may outlive its client.
 */
#include "CurlHttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "SharedLibrary.h"
#include "engine/Devices.h"

namespace cz {

namespace {

// An upper bound only: curl_multi_wakeup cuts the poll short, so a new transfer does not wait out
// the minute.
constexpr int kIdlePollMs = 60 * 1000;

// libcurl, with its TLS and crypto libraries, is loaded with the first transfer.
// clang-format off: one function a line
#define CURL_FUNCTIONS(X)       \
    X(curl_global_init)         \
    X(curl_easy_init)           \
    X(curl_easy_setopt)         \
    X(curl_easy_getinfo)        \
    X(curl_easy_cleanup)        \
    X(curl_easy_strerror)       \
    X(curl_multi_init)          \
    X(curl_multi_add_handle)    \
    X(curl_multi_remove_handle) \
    X(curl_multi_perform)       \
    X(curl_multi_info_read)     \
    X(curl_multi_poll)          \
    X(curl_multi_wakeup)        \
    X(curl_multi_cleanup)       \
    X(curl_slist_append)        \
    X(curl_slist_free_all)      \
    X(curl_easy_header)
// clang-format on
struct CurlApi {
    CZ_LIBRARY_FIELDS(CURL_FUNCTIONS)
};

/// The library's functions, or null when it cannot be loaded (and why in `reason`).
const CurlApi* loadCurl(std::string* reason = nullptr) {
    static SharedLibrary library({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
    // The static initializer runs once, even with several threads calling, so a failed load is
    // remembered and not tried again.
    static const CurlApi* api = []() -> const CurlApi* {
        static CurlApi loaded;
        CZ_LIBRARY_BIND_ALL(library, loaded, CURL_FUNCTIONS);
        return library.error().empty() ? &loaded : nullptr;
    }();
    if (!api && reason) *reason = "libcurl cannot be loaded: " + library.error();
    return api;
}
/// Only called once a transfer has started, so with the library loaded.
const CurlApi& curl() { return *loadCurl(); }

// Large reads keep a loopback transfer near the disk's speed (curl's default is 16 KiB).
constexpr long kBufferBytes = 512 * 1024;

// Shared by the caller's CurlTransfer and the worker. Curl holds raw pointers into it (the
// callbacks' user data, the error buffer), so it must stay in `running` until finish() has cleaned
// up the easy handle.
struct TransferState {
    std::string url;
    FileWriter* sink = nullptr;
    bool finishSink = false;
    uint64_t resumeFrom = 0;
    std::string ifRange;
    bool followRedirects = true;
    std::function<std::string(const HttpHead&)> onHead;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::atomic<uint64_t> received{0};
    std::atomic<uint64_t> announced{0};
    std::atomic<bool> abortRequested{false};
    std::atomic<bool> done{false};
    std::string error;  // written before `done` is set, read after
    int status = 0;     // likewise
    // Worker only:
    bool writeFailed = false;
    bool headSeen = false;
    std::string refused;  // what onHead answered
    int64_t length = -1;  // the Content-Length announced; -1: none
    char curlError[CURL_ERROR_SIZE] = {};
};

// Request -1 picks the last answer, so after redirects the headers are those of the final one. A
// missing header and an empty one both give "".
std::string header(CURL* easy, const char* name) {
    curl_header* h = nullptr;
    if (curl().curl_easy_header(easy, name, 0, CURLH_HEADER, -1, &h) != CURLHE_OK || !h || !h->value) return "";
    return h->value;
}

/// Hands the final answer's head to onHead once; false when it was refused.
bool acceptHead(TransferState* state) {
    if (state->headSeen) return state->refused.empty();
    state->headSeen = true;
    const std::string length = header(state->easy, "Content-Length");
    // Digits only and at most 18 of them, which always fits an int64_t, so std::stoll cannot
    // throw; anything else leaves the length at -1, as if none were announced.
    if (!length.empty() && length.find_first_not_of("0123456789") == std::string::npos && length.size() < 19) {
        state->length = std::stoll(length);
        state->announced = uint64_t(state->length);
    }
    if (!state->onHead) return true;
    HttpHead head;
    long status = 0;
    curl().curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
    head.status = int(status);
    head.contentLength = state->length;
    char* type = nullptr;
    curl().curl_easy_getinfo(state->easy, CURLINFO_CONTENT_TYPE, &type);
    if (type) head.contentType = type;
    head.etag = header(state->easy, "ETag");
    head.lastModified = header(state->easy, "Last-Modified");
    head.contentRange = header(state->easy, "Content-Range");
    // A non-empty answer from onHead is the refusal's text: it stops the body in onBody and
    // becomes the transfer's error in finish().
    state->refused = state->onHead(head);
    return state->refused.empty();
}

// Runs on the worker inside curl_multi_perform. CURL_WRITEFUNC_ERROR makes curl end the transfer,
// and finish() then finds the actual cause in the flags left here. The head is put to onHead
// before the first byte reaches the sink, so a refused answer writes nothing.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const size_t bytes = size * count;
    if (state->abortRequested.load(std::memory_order_relaxed)) return CURL_WRITEFUNC_ERROR;
    long status = 0;
    curl().curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) return CURL_WRITEFUNC_ERROR;  // an error page is not the file
    if (!acceptHead(state)) return CURL_WRITEFUNC_ERROR;
    if (state->sink && !state->sink->write(reinterpret_cast<const uint8_t*>(data), bytes)) {
        state->writeFailed = true;
        return CURL_WRITEFUNC_ERROR;
    }
    state->received.fetch_add(bytes, std::memory_order_relaxed);
    return bytes;
}

int onProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* state = static_cast<TransferState*>(user);
    // Curl's own total is used only while no Content-Length has been parsed, so it cannot replace
    // that figure in progress().
    if (total > 0 && state->length < 0) state->announced.store(uint64_t(total), std::memory_order_relaxed);
    // A non-zero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
    return state->abortRequested.load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

// Held by a shared_ptr from the client and from each CurlTransfer, so the mutex and condition
// variable remain valid for transfers still around after the client is gone.
struct CurlHttpClient::Worker {
    std::string caFile;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<std::shared_ptr<TransferState>> incoming;  // guarded by mutex
    std::vector<std::shared_ptr<TransferState>> running;   // worker only
    bool quit = false;                                     // guarded by mutex
    std::thread thread;

    // Called by run() with the mutex held, so it must not lock it again.
    void start(const std::shared_ptr<TransferState>& s) {
        s->easy = curl().curl_easy_init();
        CURL* e = s->easy;
        curl().curl_easy_setopt(e, CURLOPT_URL, s->url.c_str());
        curl().curl_easy_setopt(e, CURLOPT_PRIVATE, s.get());
        // Keeps curl from using signals for its timeouts, which do not suit a transfer on a
        // secondary thread.
        curl().curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl().curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl().curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, s->followRedirects ? 1L : 0L);
        // Redirects may lead only to https, even when the first URL was plain http.
        curl().curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl().curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl().curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl().curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) curl().curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
        curl().curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
        // Limits the connecting phase alone. No limit is set on the whole transfer, so a server
        // that stalls later holds it until it is aborted.
        curl().curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 10L);
        curl().curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kBufferBytes);
        curl().curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl().curl_easy_setopt(e, CURLOPT_WRITEDATA, s.get());
        // Curl calls no progress function by default; without this, onProgress would never see an
        // abort request.
        curl().curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl().curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl().curl_easy_setopt(e, CURLOPT_XFERINFODATA, s.get());
        curl().curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s->curlError);
        curl().curl_easy_setopt(e, CURLOPT_USERAGENT, "Cantaluz");
        // curl stops reading at the announced length, so a body longer than its Content-Length
        // would pass as whole: the body is read to the connection's end (HTTP/1.1, the
        // connection closed after the answer) and counted here.
        curl().curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl().curl_easy_setopt(e, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        // As the length is ignored, only the closed connection marks the body's end; on a
        // connection kept open the transfer would go on waiting.
        s->headers = curl().curl_slist_append(s->headers, "Connection: close");
        if (s->resumeFrom > 0) {
            // With resumeFrom 5000 this is "5000-", from that byte to the end. If the If-Range
            // validator no longer matches, the server answers 200 with the whole body instead of
            // 206, which onHead can tell from the head's status.
            const std::string range = std::to_string(s->resumeFrom) + "-";
            curl().curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());  // curl copies it
            if (!s->ifRange.empty()) s->headers = curl().curl_slist_append(s->headers, ("If-Range: " + s->ifRange).c_str());
        }
        if (s->headers) curl().curl_easy_setopt(e, CURLOPT_HTTPHEADER, s->headers);
        curl().curl_multi_add_handle(multi, e);
        running.push_back(s);
    }

    void finish(const std::shared_ptr<TransferState>& s, CURLcode result) {
        long status = 0;
        curl().curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &status);
        // An empty body's head is seen now; a transfer that failed first never shows its head.
        if (result == CURLE_OK && !s->abortRequested && status >= 200 && status < 300) acceptHead(s.get());
        const int64_t length = s->length;
        // Compared with `length`, this counts the bytes of this answer only: a resumed transfer's
        // earlier bytes are in neither figure.
        const uint64_t received = s->received;
        // A server that closes without TLS's goodbye after the whole announced body still sent it.
        const bool wholeThenCut = result == CURLE_RECV_ERROR && length >= 0 && received == uint64_t(length);
        std::string error;
        // The order matters: a refusal or a failed write also reaches here as a curl write error,
        // so the specific causes are tested before curl's general text.
        if (s->abortRequested) error = "transfer aborted";
        else if (!s->refused.empty()) error = s->refused;
        else if (s->writeFailed) error = "the body could not be written";
        // NOLINTNEXTLINE(bugprone-branch-clone): an error status and a status that is no success say the same
        else if (status >= 400) error = "HTTP status " + std::to_string(status);
        else if (result != CURLE_OK && !wholeThenCut) error = s->curlError[0] ? s->curlError : curl().curl_easy_strerror(result);
        else if (status < 200 || status >= 300) error = "HTTP status " + std::to_string(status);
        else if (length >= 0 && received < uint64_t(length))
            error = "body cut after " + std::to_string(received) + " of " + std::to_string(length) + " bytes";
        else if (length >= 0 && received > uint64_t(length))
            error = "the body is longer (" + std::to_string(received) + " bytes) than the " + std::to_string(length) +
                    " announced";
        // The sink is finished only after a success, and before `done` is set, so a caller that
        // sees `done` finds it already flushed or the failure in the error.
        if (error.empty() && s->finishSink && s->sink && !s->sink->finish()) error = "the body could not be flushed to disk";
        curl().curl_multi_remove_handle(multi, s->easy);
        curl().curl_easy_cleanup(s->easy);
        s->easy = nullptr;
        // Curl does not copy the header list, so it is freed only once the handle that used it is
        // gone.
        if (s->headers) curl().curl_slist_free_all(s->headers);
        s->headers = nullptr;
        std::lock_guard lock(mutex);
        s->error = error;
        s->status = int(status);
        // Set last, under the mutex: error and status are in place before done() can return true,
        // and a waiter in abortAndWait() cannot miss the notification.
        s->done.store(true, std::memory_order_release);
        ended.notify_all();
    }

    void run() {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (quit) break;
                // Starting and clearing under one lock means that abortAndWait() sees a transfer
                // either still queued or already in the worker's hands, never in between.
                for (auto& s : incoming) start(s);
                incoming.clear();
            }
            int active = 0;
            curl().curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* m = curl().curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                TransferState* raw = nullptr;
                curl().curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &raw);
                // Copied out now because the message is no longer valid once finish() removes the
                // handle from the multi.
                const CURLcode result = m->data.result;
                for (size_t i = 0; i < running.size(); ++i) {
                    if (running[i].get() != raw) continue;
                    // A copy of the shared_ptr, so the state survives its removal from `running`
                    // until finish() is through.
                    auto s = running[i];
                    running.erase(running.begin() + long(i));
                    finish(s, result);
                    break;
                }
            }
            // An abort asked between two performs ends at the next progress call; one asked
            // while idle (a stalled server) ends here.
            for (size_t i = 0; i < running.size();) {
                if (running[i]->abortRequested) {
                    auto s = running[i];
                    running.erase(running.begin() + long(i));
                    finish(s, CURLE_ABORTED_BY_CALLBACK);
                } else {
                    ++i;
                }
            }
            // With nothing to do the worker sleeps until get() or the end wakes it
            // (curl_multi_wakeup): an idle app has no thread waking ten times a second.
            curl().curl_multi_poll(multi, nullptr, 0, running.empty() ? kIdlePollMs : 100, nullptr);
        }
        // On quit the transfers under way are ended here, each releasing its easy handle; those
        // still in `incoming` are left to the client's destructor.
        for (auto& s : running) finish(s, CURLE_ABORTED_BY_CALLBACK);
        running.clear();
    }
};

namespace {

class CurlTransfer : public HttpTransfer {
public:
    CurlTransfer(std::shared_ptr<CurlHttpClient::Worker> worker, std::shared_ptr<TransferState> state)
        : worker_(std::move(worker)), state_(std::move(state)) {}
    // Blocks until the transfer has ended, so a sink may be destroyed once its CurlTransfer is
    // gone.
    ~CurlTransfer() override { abortAndWait(); }

    float progress() const override {
        const uint64_t total = state_->announced.load(std::memory_order_relaxed);
        if (total == 0) return 0;
        const double p = double(state_->received.load(std::memory_order_relaxed)) / double(total);
        // Clamped because a body can run past its announced length: 1200 bytes of 1000 would give
        // 1.2.
        return float(p > 1 ? 1 : p);
    }
    uint64_t bytesReceived() const override { return state_->received.load(std::memory_order_relaxed); }
    bool done() const override { return state_->done.load(std::memory_order_acquire); }
    std::string error() const override {
        if (!done()) return "";
        std::lock_guard lock(worker_->mutex);
        return state_->error;
    }
    int status() const override {
        if (!done()) return 0;
        std::lock_guard lock(worker_->mutex);
        return state_->status;
    }
    void abort() override { abortAndWait(); }

private:
    // After this returns the worker no longer touches the sink.
    void abortAndWait() {
        if (done()) return;
        state_->abortRequested = true;
        curl().curl_multi_wakeup(worker_->multi);
        std::unique_lock lock(worker_->mutex);
        // A running transfer is waited for until finish() notifies; a queued one returns at once,
        // since the worker has not touched it and it can be withdrawn under this lock.
        worker_->ended.wait(lock, [&] { return state_->done.load() || isQueued(); });
        if (!state_->done && isQueued()) {  // never started: drop it here
            std::erase(worker_->incoming, state_);
            state_->error = "transfer aborted";
            state_->done = true;
        }
    }
    // Needs the worker's mutex held, as it walks `incoming`.
    bool isQueued() const {
        for (auto& s : worker_->incoming)
            if (s == state_) return true;
        return false;
    }

    std::shared_ptr<CurlHttpClient::Worker> worker_;
    std::shared_ptr<TransferState> state_;
};

}  // namespace

CurlHttpClient::CurlHttpClient(std::string caFile) : worker_(std::make_shared<Worker>()) { worker_->caFile = std::move(caFile); }

// A non-null `multi` also serves as the sign that the worker runs, which get() and the destructor
// test. The thread takes a raw pointer, valid because the destructor joins it before the client
// lets go of the Worker.
void CurlHttpClient::startWorker() {
    curl().curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_->multi = curl().curl_multi_init();
    worker_->thread = std::thread([w = worker_.get()] { w->run(); });
}

CurlHttpClient::~CurlHttpClient() {
    if (!worker_->multi) return;  // no transfer was ever made
    {
        std::lock_guard lock(worker_->mutex);
        worker_->quit = true;
    }
    curl().curl_multi_wakeup(worker_->multi);
    worker_->thread.join();
    // The thread has been joined, so nothing else will end these. Marking them done also keeps
    // their CurlTransfers from waking a multi handle that no longer exists.
    for (auto& s : worker_->incoming) {
        s->error = "transfer aborted";
        s->done = true;
    }
    worker_->incoming.clear();
    // Comes after the join, by which time finish() has removed every easy handle from the multi.
    curl().curl_multi_cleanup(worker_->multi);
    worker_->multi = nullptr;
}

std::unique_ptr<HttpTransfer> CurlHttpClient::get(const std::string& url, HttpGetOptions options) {
    auto state = std::make_shared<TransferState>();
    state->url = url;
    state->sink = options.sink;
    state->finishSink = options.finishSink;
    state->resumeFrom = options.resumeFrom;
    state->ifRange = options.ifRange;
    state->followRedirects = options.followRedirects;
    state->onHead = std::move(options.onHead);
    std::string missing;
    // The state never enters the queue here, and with `done` already set the CurlTransfer's
    // destructor returns without calling into curl.
    if (!worker_->multi && !loadCurl(&missing)) {  // ends at once, as a failed transfer
        state->error = missing;
        state->done = true;
        return std::make_unique<CurlTransfer>(worker_, state);
    }
    if (!worker_->multi) startWorker();
    {
        std::lock_guard lock(worker_->mutex);
        worker_->incoming.push_back(state);
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so the new
    // transfer is not left waiting.
    curl().curl_multi_wakeup(worker_->multi);
    return std::make_unique<CurlTransfer>(worker_, state);
}

}  // namespace cz
