#pragma once
// An HTTP client whose transfers the test drives by hand: each GET waits until the test gives it
// progress, a body or an error. The connectivity address answers at once, reached or not.

#include <memory>
#include <string>
#include <vector>

#include "engine/Devices.h"
#include "engine/HttpClient.h"

namespace cz::test {

class VirtualHttpClient : public HttpClient {
public:
    struct State {
        std::string url;
        FileWriter* sink = nullptr;
        bool finishSink = false;
        float progress = 0;
        uint64_t bytes = 0;
        bool done = false;
        bool aborted = false;
        std::string error;
    };

    /// Transfers of this address end at once: without an error while `online`, else with one.
    std::string connectivityUrl;
    bool online = true;
    std::vector<std::shared_ptr<State>> transfers;  // every GET but the connectivity check's, in order

    std::unique_ptr<HttpTransfer> get(const std::string& url, HttpGetOptions options) override {
        auto s = std::make_shared<State>();
        s->url = url;
        s->sink = options.sink;
        s->finishSink = options.finishSink;
        if (url == connectivityUrl) {
            s->done = true;
            if (!online) s->error = "offline";
        } else {
            transfers.push_back(s);
        }
        return std::make_unique<Transfer>(s);
    }

    /// The last transfer started.
    State& last() { return *transfers.back(); }
    /// Delivers part of a body with the progress it brings.
    static void deliver(State& s, const std::string& bytes, float progress) {
        if (s.sink) s.sink->write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        s.bytes += bytes.size();
        s.progress = progress;
    }
    /// Ends a transfer: whole (error "") or failed.
    static void finish(State& s, const std::string& error = "") {
        if (error.empty()) s.progress = 1;
        s.error = error;
        if (error.empty() && s.finishSink && s.sink && !s.sink->finish()) s.error = "the body could not be flushed to disk";
        s.done = true;
    }

private:
    class Transfer : public HttpTransfer {
    public:
        explicit Transfer(std::shared_ptr<State> s) : s_(std::move(s)) {}
        ~Transfer() override { abort(); }
        float progress() const override { return s_->progress; }
        uint64_t bytesReceived() const override { return s_->bytes; }
        bool done() const override { return s_->done; }
        std::string error() const override { return s_->error; }
        void abort() override {
            if (s_->done) return;
            s_->aborted = true;
            s_->done = true;
            s_->error = "aborted";
            s_->sink = nullptr;
        }

    private:
        std::shared_ptr<State> s_;
    };
};

}  // namespace cz::test
