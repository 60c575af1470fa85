#include "FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>
#include <vector>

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
        // REPLACE: straight to the network. Without it each fetch first looks in an IndexedDB cache of
        // its own, and a transfer closed meanwhile would be written to after it was freed.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attr.userData = this;
        // A resumed download asks for the rest, guarded by what the server called the file.
        if (options_.resumeFrom > 0) {
            range_ = "bytes=" + std::to_string(options_.resumeFrom) + "-";
            headers_ = {"Range", range_.c_str()};
            if (!options_.ifRange.empty()) {
                headers_.push_back("If-Range");
                headers_.push_back(options_.ifRange.c_str());
            }
            headers_.push_back(nullptr);
            attr.requestHeaders = headers_.data();
        }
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
    int status() const override { return done() ? status_ : 0; }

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
        status_ = f->status == uint16_t(-1) ? 0 : f->status;
        readHead(f);
        if (f->status == 0 || f->status == uint16_t(-1)) error_ = "network error";
        else if (f->status >= 400) error_ = "HTTP status " + std::to_string(f->status);
        else if (total_ && received_ < total_) error_ = "the body is shorter than announced";
        else if (options_.sink)
            body_.assign(reinterpret_cast<const uint8_t*>(f->data), reinterpret_cast<const uint8_t*>(f->data) + f->numBytes);
        close();
    }
    bool settle() const {
        if (done_ || !arrived_) return done_;
        done_ = true;
        // The head is looked at once the answer is whole: the page's fetch gives the body at its end.
        if (error_.empty() && options_.onHead) error_ = options_.onHead(head_);
        if (error_.empty() && options_.sink) {
            const bool written = options_.sink->write(body_.data(), body_.size()) &&
                                 (!options_.finishSink || options_.sink->finish());
            if (!written) error_ = "the file could not be written";
        }
        body_ = {};
        return true;
    }
    void readHead(emscripten_fetch_t* f) {
        head_.status = status_;
        head_.contentLength = int64_t(f->numBytes);
        std::string text(emscripten_fetch_get_response_headers_length(f) + 1, '\0');
        emscripten_fetch_get_response_headers(f, text.data(), text.size());
        char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
        for (char** p = pairs; p && p[0] && p[1]; p += 2) {
            std::string name = p[0];
            for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
            std::string value = p[1];
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(0, 1);
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
            if (name == "content-type") head_.contentType = value;
            else if (name == "content-range") head_.contentRange = value;
            else if (name == "etag") head_.etag = value;
            else if (name == "last-modified") head_.lastModified = value;
        }
        if (pairs) emscripten_fetch_free_unpacked_response_headers(pairs);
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
    std::string range_;
    std::vector<const char*> headers_;
    HttpHead head_;
    int status_ = 0;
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
