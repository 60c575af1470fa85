#include "FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>

#include "engine/Devices.h"

extern "C" void cz_fetch_abort(unsigned id);  // bridge.js

namespace cz {

namespace {

class FetchTransfer : public HttpTransfer {
public:
    FetchTransfer(const std::string& url, HttpGetOptions options) : options_(options) {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.userData = this;
        attr.onsuccess = [](emscripten_fetch_t* f) { static_cast<FetchTransfer*>(f->userData)->finish(f); };
        attr.onerror = [](emscripten_fetch_t* f) { static_cast<FetchTransfer*>(f->userData)->finish(f); };
        attr.onprogress = [](emscripten_fetch_t* f) {
            auto* t = static_cast<FetchTransfer*>(f->userData);
            t->received_ = f->dataOffset + f->numBytes;
            if (f->totalBytes) t->total_ = f->totalBytes;
        };
        fetch_ = emscripten_fetch(&attr, url.c_str());
    }
    ~FetchTransfer() override { close(); }

    float progress() const override { return total_ ? float(double(received_) / double(total_)) : 0.f; }
    uint64_t bytesReceived() const override { return received_; }
    bool done() const override { return settle(); }
    std::string error() const override {
        settle();
        return error_;
    }
    void abort() override {
        if (done_) return;
        close();
        done_ = true;
        error_ = "transfer aborted";
    }

private:
    // The fetch's handlers only keep what arrived. The body goes to the sink on the frame, when
    // the app next asks: writing a stored file may wait for the browser's storage, which only
    // the frame's own call stack can do.
    void finish(emscripten_fetch_t* f) {
        if (!fetch_) return;  // closed by abort() or the destructor: the end of it is known
        arrived_ = true;
        received_ = f->numBytes;
        if (f->status == 0 || f->status == uint16_t(-1)) error_ = "network error";
        else if (f->status >= 400) error_ = "HTTP status " + std::to_string(f->status);
        else if (total_ && received_ < total_) error_ = "the body is shorter than announced";
        else if (options_.sink) body_.assign(reinterpret_cast<const uint8_t*>(f->data), reinterpret_cast<const uint8_t*>(f->data) + f->numBytes);
        close();
    }
    bool settle() const {
        if (done_ || !arrived_) return done_;
        done_ = true;
        if (error_.empty() && options_.sink) {
            const bool written = options_.sink->write(body_.data(), body_.size()) && (!options_.finishSink || options_.sink->finish());
            if (!written) error_ = "the file could not be written";
        }
        body_ = {};
        return true;
    }
    void close() {
        // Closing a fetch in flight calls its error handler at once: fetch_ is cleared first.
        if (emscripten_fetch_t* f = fetch_) {
            fetch_ = nullptr;
            if (!arrived_) cz_fetch_abort(f->id);
            emscripten_fetch_close(f);
        }
    }

    HttpGetOptions options_;
    emscripten_fetch_t* fetch_ = nullptr;
    uint64_t received_ = 0, total_ = 0;
    bool arrived_ = false;
    mutable bool done_ = false;
    mutable std::string error_;
    mutable Bytes body_;
};

}  // namespace

std::unique_ptr<HttpTransfer> FetchHttpClient::get(const std::string& url, HttpGetOptions options) {
    return std::make_unique<FetchTransfer>(url, options);
}

}  // namespace cz
