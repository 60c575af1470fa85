#pragma once
// HTTP(S) GET transfers, for downloads and the connectivity check. The platform layer runs them
// off the frame (its own worker); the app starts them and reads their state once per frame on
// the main thread.
//
//   auto transfer = http.get(url, {.sink = writer.get()});   // the body goes to the writer
//   ... each frame: transfer->progress(), transfer->done(), transfer->error()

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cz {

class FileWriter;

/// The final answer's status line and the headers a download looks at.
struct HttpHead {
    int status = 0;
    int64_t contentLength = -1;  // bytes of this answer's body; -1: not announced
    std::string contentType;     // "video/mp4"; "" when not sent
    std::string etag;            // as sent, quotes included ("\"abc\"", "W/\"abc\"")
    std::string lastModified;
    std::string contentRange;    // "bytes 100-999/1000" on a 206
};

struct HttpGetOptions {
    /// Receives the body as it arrives, from the transfer's own thread; the caller keeps it alive
    /// and leaves it alone until done() (or the transfer's end). Null: the body is discarded.
    FileWriter* sink = nullptr;
    /// Once the whole body arrived, flush the sink to disk (FileWriter::finish) on the transfer's
    /// own thread, so that the frame never waits for the disk; a failure is the transfer's error.
    bool finishSink = false;
    /// Above 0: asks for the body from this byte on (`Range: bytes=N-`).
    uint64_t resumeFrom = 0;
    /// With resumeFrom: the validator (an ETag or a Last-Modified date) the server sent before;
    /// a server whose file changed since answers the whole body (200) instead of the rest (206).
    std::string ifRange;
    /// Follow redirects (to https only); off: a redirect is an answer like any other.
    bool followRedirects = true;
    /// Called on the transfer's own thread with the final answer's head (status below 400),
    /// before its first body byte reaches the sink (for an empty body: at its end). Returning a
    /// text refuses the answer: the transfer ends with that error and nothing reaches the sink.
    std::function<std::string(const HttpHead&)> onHead;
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
    /// Once done: "" for a whole body with a status of 2xx, else what went wrong (a status of
    /// 300 or more, a body shorter or longer than announced, a refused certificate, redirect or
    /// head, a failed write to the sink, a network error).
    virtual std::string error() const = 0;
    /// Once done: the final answer's HTTP status; 0 when none came. A client that cannot tell
    /// says 200 for a transfer without error (a 2xx, as error() promises).
    virtual int status() const { return done() && error().empty() ? 200 : 0; }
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
