#pragma once
// HTTP(S) GET transfers, for downloads and the connectivity check. The platform layer runs them
// off the frame (its own worker); the app starts them and reads their state once per frame on
// the main thread.
//
//   auto transfer = http.get(url, {.sink = writer.get()});   // the body goes to the writer
//   ... each frame: transfer->progress(), transfer->done(), transfer->error()

#include <cstdint>
#include <memory>
#include <string>

namespace cz {

class FileWriter;

struct HttpGetOptions {
    /// Receives the body as it arrives, from the transfer's own thread; the caller keeps it alive
    /// and leaves it alone until done() (or the transfer's end). Null: the body is discarded.
    FileWriter* sink = nullptr;
    /// Once the whole body arrived, flush the sink to disk (FileWriter::finish) on the transfer's
    /// own thread, so that the frame never waits for the disk; a failure is the transfer's error.
    bool finishSink = false;
};

/// One GET. Destroying it aborts it; no byte reaches the sink afterwards.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    /// Received share of the announced length, 0 to 1 (0 while the length is unknown).
    virtual float progress() const = 0;
    /// Bytes of body received so far.
    virtual uint64_t bytesReceived() const = 0;
    /// The transfer has ended, well or not.
    virtual bool done() const = 0;
    /// Once done: "" for a whole body with a status below 400, else what went wrong (a status
    /// of 400 or more, a body shorter than announced, a refused certificate or redirect, a
    /// failed write to the sink, a network error).
    virtual std::string error() const = 0;
    /// Stops the transfer now; it is done with an error.
    virtual void abort() = 0;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// Starts a GET of `url`. TLS peers are always verified; redirects are followed to https only.
    virtual std::unique_ptr<HttpTransfer> get(const std::string& url, HttpGetOptions options) = 0;
};

}  // namespace cz
