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
        HttpGetOptions options;  // as asked (sink and onHead included)
        HttpHead head{200, -1, "video/mp4", "", "", ""};  // what the "server" answers
        bool headSeen = false;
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
        s->options = std::move(options);
        if (url == connectivityUrl) {
            s->done = true;
            s->head.status = online ? 204 : 0;
            if (!online) s->error = "offline";
        } else {
            transfers.push_back(s);
        }
        return std::make_unique<Transfer>(s);
    }

    /// The last transfer started.
    State& last() { return *transfers.back(); }
    /// Hands the head to the transfer's onHead once; false when refused (the transfer then ends).
    static bool head(State& s) {
        if (s.headSeen) return s.error.empty();
        s.headSeen = true;
        const std::string refused = s.options.onHead ? s.options.onHead(s.head) : "";
        if (refused.empty()) return true;
        s.error = refused;
        s.done = true;
        return false;
    }
    /// Delivers part of a body with the progress it brings.
    static void deliver(State& s, const std::string& bytes, float progress) {
        if (s.done || !head(s)) return;
        if (s.sink && !s.sink->write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
            s.error = "the body could not be written";
            s.done = true;
            return;
        }
        s.bytes += bytes.size();
        s.progress = progress;
    }
    /// Ends a transfer: whole (error "") or failed.
    static void finish(State& s, const std::string& error = "") {
        if (s.done || (error.empty() && !head(s))) return;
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
        int status() const override { return s_->done && s_->error.empty() ? s_->head.status : 0; }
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
