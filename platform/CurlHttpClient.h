#pragma once
// HTTP(S) on libcurl: one worker thread drives every transfer through curl's multi interface and
// writes each body to its sink as it arrives; the main thread reads the transfers' state once per
// frame. TLS peers and host names are always verified (against `caFile` when set); redirects are
// followed to https only; a status of 400 or more, a body shorter or longer than its
// Content-Length or a failed write is an error. HTTP/1.1, one connection a transfer: a body is
// read to the connection's end and counted against its length, which curl alone would not do.

#include <memory>
#include <string>

#include "engine/HttpClient.h"

namespace cz {

class CurlHttpClient : public HttpClient {
public:
    /// `caFile`: a CA bundle (PEM) to verify servers with; empty: the system's.
    explicit CurlHttpClient(std::string caFile = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::unique_ptr<HttpTransfer> get(const std::string& url, HttpGetOptions options) override;

    struct Worker;

private:
    /// curl (loaded then) and its worker start with the first transfer: most runs make none for
    /// a long time, and an idle TLS library costs megabytes. Without libcurl every transfer fails
    /// at once, saying so.
    void startWorker();
    std::shared_ptr<Worker> worker_;
};

}  // namespace cz
