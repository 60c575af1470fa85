#include "FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>

#include "engine/Devices.h"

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
    bool done() const override { return done_; }
    std::string error() const override { return error_; }
    void abort() override {
        if (done_) return;
        close();
        done_ = true;
        error_ = "transfer aborted";
    }

private:
    void finish(emscripten_fetch_t* f) {
        done_ = true;
        received_ = f->numBytes;
        if (f->status == 0) error_ = "network error";
        else if (f->status >= 400) error_ = "HTTP status " + std::to_string(f->status);
        else if (total_ && received_ < total_) error_ = "the body is shorter than announced";
        else if (options_.sink) {
            const bool written = options_.sink->write(reinterpret_cast<const uint8_t*>(f->data), size_t(f->numBytes)) &&
                                 (!options_.finishSink || options_.sink->finish());
            if (!written) error_ = "the file could not be written";
        }
        close();
    }
    void close() {
        if (fetch_) emscripten_fetch_close(fetch_);
        fetch_ = nullptr;
    }

    HttpGetOptions options_;
    emscripten_fetch_t* fetch_ = nullptr;
    uint64_t received_ = 0, total_ = 0;
    bool done_ = false;
    std::string error_;
};

}  // namespace

std::unique_ptr<HttpTransfer> FetchHttpClient::get(const std::string& url, HttpGetOptions options) {
    return std::make_unique<FetchTransfer>(url, options);
}

}  // namespace cz
