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
#include <memory>
#include <string>
#include <thread>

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
/// bytes, one every 30 ms of wall time), /redirect-https (to /ok/5000 on this server),
/// /redirect-http (to `plain`'s /ok/5000, when given).
void addFaultRoutes(LoopbackServer& server, const LoopbackServer* plain = nullptr);

}  // namespace cz::test
