#pragma once
// Real HTTP and HTTPS servers on 127.0.0.1 for transfer tests (cpp-httplib), with a certificate
// authority made for the test run by openssl, and routes that fail on purpose.
//
//   LoopbackServer server(true);           // https, signed by testCertificates().caFile
//   addFaultRoutes(server);
//   server.start();
//   server.url("/ok/1000")                 // https://127.0.0.1:PORT/ok/1000

#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Devices.h"

namespace cz::test {

struct TestCertificates {
    std::string caFile;     // the CA that signed the server's certificate
    std::string certFile;   // the server's certificate (127.0.0.1, localhost)
    std::string keyFile;
    std::string otherCaFile;  // a CA that signed nothing here: servers are untrusted under it
};
/// Made once per test process, in a temporary folder; fails the test when openssl cannot.
const TestCertificates& testCertificates();

/// The bytes a route /ok/N serves: a repeating pattern, so that a wrong byte shows.
Bytes patternBytes(size_t size);

class LoopbackServer {
public:
    explicit LoopbackServer(bool tls);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& routes() { return *server_; }
    /// Binds a free port and serves from a thread of its own.
    void start();
    std::string url(const std::string& path) const;
    int port() const { return port_; }
    /// Stalled routes keep their connection open until this is set (or the server ends).
    std::atomic<bool> release{false};
    /// Requests served so far.
    std::atomic<int> requests{0};

private:
    bool tls_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

/// Routes: /ok/N (N bytes), /404, /500, /cut (announces 200000 bytes, sends 100000 and closes),
/// /stall (announces 100000, sends 1000, then holds until released), /slow/N (N chunks of 4096
/// bytes, one every 30 ms of wall time), /portal (a 200 HTML page, as a captive portal sends),
/// /long (announces 1000 bytes and sends 3000), /redirect-https (to /ok/5000 on this server),
/// /redirect-http (to `plain`'s /ok/5000, when given).
void addFaultRoutes(LoopbackServer& server, const LoopbackServer* plain = nullptr);

/// A plain-HTTP server on 127.0.0.1 that answers each request with exactly the bytes its handler
/// gives, so that a test can make it lie as no real server library lets it: lengths, ranges and
/// validators that do not match the body, bodies cut or held halfway. One connection a request.
class RawHttpServer {
public:
    struct Request {
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string header(const std::string& lowerName) const {
            auto it = headers.find(lowerName);
            return it == headers.end() ? "" : it->second;
        }
    };
    struct Reply {
        std::string head;  // "HTTP/1.1 200 OK\r\nName: value\r\n..." without the blank line
        std::string body;
        size_t cutAt = std::string::npos;  // close the connection after this many body bytes
        bool holdAtCut = false;            // hold it open there instead, until `release`
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit RawHttpServer(Handler handler);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;
    std::string url(const std::string& path) const;

    std::atomic<bool> release{false};
    std::atomic<uint64_t> bodyBytesSent{0};
    /// The requests served so far, in order.
    std::vector<Request> requests() const;

private:
    void serve(int connection);
    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<std::thread> connections_;
};

/// How servedFile answers.
struct FileServing {
    std::string etag = "\"v1\"";   // "" sends none
    std::string lastModified = "Sat, 02 Jan 2027 10:00:00 GMT";
    std::string type = "video/mp4";
    bool ignoreRange = false;        // always the whole file (200)
    int64_t rangeStartShift = 0;     // a 206 that starts this many bytes away from the one asked
    int64_t lengthShift = 0;         // a Content-Length this many bytes away from the body's
    size_t cutAt = std::string::npos;  // the connection closes after this many body bytes
    bool holdAtCut = false;
};
/// An answer for `file` as a careful server gives it (a 206 for `Range: bytes=N-` when If-Range,
/// if sent, equals the ETag or the Last-Modified date, a 416 for a range past its end; else a
/// 200), bent as `how` says.
RawHttpServer::Reply servedFile(const RawHttpServer::Request& request, const Bytes& file, const FileServing& how = {});

}  // namespace cz::test
