#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cz::test {

namespace {

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Closes before testing the stream, so that a failure while flushing also gives false.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.close();
    return bool(out);
}

// The steps depend on each other: the last one signs the server's request with the first CA's key
// and the extension file, and && stops at the first failure. The process id in the folder name
// keeps test processes running side by side apart, and -nodes leaves the keys without a
// passphrase, so openssl asks for none.
TestCertificates makeCertificates() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("cantaluz-tls-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string d = dir.string();
    TestCertificates c{d + "/ca.pem", d + "/server.pem", d + "/server.key", d + "/other-ca.pem"};
    const bool ok = run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Cantaluz test CA' -keyout " + d +
                        "/ca.key -out " + c.caFile) &&
                    run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Someone else' -keyout " + d +
                        "/other.key -out " + c.otherCaFile) &&
                    run("openssl req -newkey rsa:2048 -nodes -subj '/CN=127.0.0.1' -keyout " + c.keyFile + " -out " + d +
                        "/server.csr") &&
        // Written here, not by printf: run() sends a command's output to /dev/null, after its own.
                    writeFile(d + "/ext.cnf", "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n") &&
                    run("openssl x509 -req -days 2 -in " + d + "/server.csr -CA " + c.caFile + " -CAkey " + d +
                        "/ca.key -CAcreateserial -extfile " + d + "/ext.cnf -out " + c.certFile);
    // EXPECT, not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(ok) << "openssl could not make the test certificates in " << d;
    return c;
}

}  // namespace

const TestCertificates& testCertificates() {
    static const TestCertificates certificates = makeCertificates();
    return certificates;
}

Bytes patternBytes(size_t size) {
    Bytes b(size);
    // The second term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
    // is 7936 + 1, which leaves 1. Without it, data shifted by 256 bytes would compare equal.
    for (size_t i = 0; i < size; ++i) b[i] = uint8_t((i * 31 + i / 251) & 0xFF);
    return b;
}

LoopbackServer::LoopbackServer(bool tls) : tls_(tls) {
    if (tls) {
        const TestCertificates& c = testCertificates();
        server_ = std::make_unique<httplib::SSLServer>(c.certFile.c_str(), c.keyFile.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // Runs before a route is looked up, so requests for unknown paths count too; Unhandled passes
    // the request on to the routes.
    server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++requests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: `release` ends a stalled provider, stop() makes the listening call
    // return, and only then can the join finish. The thread is not joinable when start() was never
    // called or could not bind.
    release = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::start() {
    // Binding on the caller's thread makes the port known before the thread starts. If it fails,
    // ASSERT leaves start() with no thread running. The wait at the end keeps the test from going
    // on before the server is up.
    port_ = server_->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void addFaultRoutes(LoopbackServer& server, const LoopbackServer* plain) {
    httplib::Server& r = server.routes();
    // The pattern admits digits only, so stoul finds a number; /ok/0 gives an empty body.
    r.Get(R"(/ok/(\d+))", [](const httplib::Request& q, httplib::Response& res) {
        const Bytes body = patternBytes(size_t(std::stoul(q.matches[1])));
        res.set_content(reinterpret_cast<const char*>(body.data()), body.size(), "video/mp4");
    });
    r.Get("/404", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("<html>No está</html>", "text/html");
    });
    r.Get("/500", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("<html>Error</html>", "text/html");
    });
    r.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
        // The library calls the provider again with the offset reached so far: the first call
        // sends 100000 bytes, the second sees offset 100000 and gives up with half the announced
        // length missing.
        res.set_content_provider(200000, "video/mp4", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= 100000) return false;  // closes the connection halfway
            const Bytes part = patternBytes(100000);
            sink.write(reinterpret_cast<const char*>(part.data()), part.size());
            return true;
        });
    });
    r.Get("/stall", [&server](const httplib::Request&, httplib::Response& res) {
        // The second call arrives with offset 1000 and waits here. is_writable() lets the thread
        // go when the client has left, even if nobody sets `release`. The route keeps a reference
        // to the server, which must outlive it.
        res.set_content_provider(100000, "video/mp4", [&server](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset == 0) {
                const Bytes part = patternBytes(1000);
                sink.write(reinterpret_cast<const char*>(part.data()), part.size());
                return true;
            }
            while (!server.release && sink.is_writable()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return false;
        });
    });
    r.Get(R"(/slow/(\d+))", [](const httplib::Request& q, httplib::Response& res) {
        constexpr size_t chunk = 4096;
        const size_t chunks = std::stoul(q.matches[1]);
        // Each chunk restarts the pattern, so this body differs from /ok/N after the first 4096
        // bytes: byte 4096 is 0 here and 16 there. The first chunk goes without a pause, so
        // /slow/10 sends 40960 bytes with nine pauses, about 270 ms.
        res.set_content_provider(chunks * chunk, "video/mp4", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
            const Bytes part = patternBytes(chunk);
            sink.write(reinterpret_cast<const char*>(part.data()), part.size());
            return true;
        });
    });
    r.Get("/portal", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>Acepte las condiciones de la red</body></html>", "text/html; charset=utf-8");
    });
    r.Get("/long", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "video/mp4", [](size_t, size_t, httplib::DataSink& sink) {
            const Bytes more = patternBytes(3000);  // three times what the head announced
            sink.write(reinterpret_cast<const char*>(more.data()), more.size());
            return true;
        });
    });
    // The address is built when the request comes, not when the route is added, because the port
    // is unknown until start(). The same holds for `plain`, which must be started and alive by
    // then.
    r.Get("/redirect-https",
          [&server](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url("/ok/5000")); });
    if (plain)
        r.Get("/redirect-http",
              [plain](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain->url("/ok/5000")); });
}

// The handler is called from connection threads, possibly several at once and without the lock, so
// it must guard state of its own.
RawHttpServer::RawHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // a free port
    socklen_t length = sizeof address;
    // bind() reads port 0 from `address`, and getsockname() then writes the port the system chose
    // into the same structure.
    const bool ok = listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::listen(listener_, 16) == 0 && ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    EXPECT_TRUE(ok) << "the raw HTTP server cannot listen on the loopback";
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The short timeout lets the loop look at stop_ about every 20 ms; a blocking accept()
            // would keep the destructor waiting for a client.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, connection] { serve(connection); });
        }
    });
}

RawHttpServer::~RawHttpServer() {
    release = true;
    stop_ = true;
    // The acceptor is joined first, so that no connection is added while the list is walked.
    // Finished connection threads also stay in the list until here.
    acceptor_.join();
    for (std::thread& t : connections_) t.join();
    ::close(listener_);
}

std::string RawHttpServer::url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

std::vector<RawHttpServer::Request> RawHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RawHttpServer::serve(int connection) {
    std::string text;
    char buffer[4096];
    // Reads up to the blank line that ends the headers, and gives up at 64 KiB, after 2 quiet
    // seconds or when the client closes. Whatever has come by then, even nothing, is still
    // recorded and given to the handler.
    while (text.find("\r\n\r\n") == std::string::npos && text.size() < 65536) {
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        text.append(buffer, size_t(got));
    }
    Request request;
    const size_t lineEnd = text.find("\r\n");
    const size_t space = text.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from 4 on are taken:
    // "/a". Without a complete first line the path stays empty.
    if (lineEnd != std::string::npos && space < lineEnd)
        request.path = text.substr(space + 1, text.find(' ', space + 1) - space - 1);
    // `at` stands on the line break before the header being read, so the header's text starts at
    // at + 2.
    for (size_t at = lineEnd; at != std::string::npos && at + 2 < text.size();) {
        const size_t end = text.find("\r\n", at + 2);
        if (end == std::string::npos) break;
        const std::string line = text.substr(at + 2, end - at - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            // The cast is needed because tolower() is undefined for negative values. A repeated
            // header keeps its last value.
            for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
            request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        }
        at = end;
    }
    {
        // Recorded before the handler answers, so a client holding a reply finds its request in
        // requests(). The lock ends here so that a slow handler does not hold up other
        // connections.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    const Reply reply = handler_(request);
    const std::string head = reply.head + "Connection: close\r\n\r\n";
    ::send(connection, head.data(), head.size(), MSG_NOSIGNAL);
    // The default cutAt is the largest size_t, so the minimum is then the whole body.
    const size_t bodyBytes = std::min(reply.body.size(), reply.cutAt);
    for (size_t sent = 0; sent < bodyBytes;) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has left into an error instead of a signal that would end the test process.
        const ssize_t n = ::send(connection, reply.body.data() + sent, std::min<size_t>(bodyBytes - sent, 65536), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
        bodyBytesSent += uint64_t(n);
    }
    // A client that leaves is not noticed here; only `release` ends the wait.
    if (reply.holdAtCut)
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::close(connection);
}

RawHttpServer::Reply servedFile(const RawHttpServer::Request& request, const Bytes& file, const FileServing& how) {
    size_t from = 0;
    const std::string range = request.header("range"), ifRange = request.header("if-range");
    // A validator that no longer matches means the client's part belongs to another version, so it
    // gets the whole file.
    const bool validatorHolds = ifRange.empty() || (!how.etag.empty() && ifRange == how.etag) || ifRange == how.lastModified;
    // Takes only the open form: "bytes=400-" gives 400, while "bytes=0-99" is answered with the
    // whole file. The prefix test comes first, so back() is not reached on an empty string.
    if (!how.ignoreRange && range.rfind("bytes=", 0) == 0 && range.back() == '-' && validatorHolds)
        from = std::stoul(range.substr(6, range.size() - 7));
    // For 1000 bytes, "bytes=1000-" lands here. The test for from > 0 lets an empty file still be
    // answered with a 200.
    if (from > 0 && from >= file.size()) {  // nothing there to send
        RawHttpServer::Reply none;
        none.head = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(file.size()) +
                    "\r\nContent-Length: 0\r\n";
        return none;
    }
    const bool partial = from > 0;
    // The shift bends only the announced range: for 1000 bytes asked from 400 with a shift of 10,
    // the head says 410-1009/1000 while the body still starts at byte 400.
    const size_t shown = size_t(int64_t(from) + (partial ? how.rangeStartShift : 0));
    RawHttpServer::Reply reply;
    reply.body.assign(file.begin() + long(partial ? from : 0), file.end());
    reply.head = partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    reply.head += "Content-Type: " + how.type + "\r\n";
    // Signed, so that the shift can be negative: 600 bytes with -10 announce 590.
    reply.head += "Content-Length: " + std::to_string(int64_t(reply.body.size()) + how.lengthShift) + "\r\n";
    if (partial)
        reply.head += "Content-Range: bytes " + std::to_string(shown) + "-" + std::to_string(shown + reply.body.size() - 1) +
                      "/" + std::to_string(file.size()) + "\r\n";
    if (!how.etag.empty()) reply.head += "ETag: " + how.etag + "\r\n";
    if (!how.lastModified.empty()) reply.head += "Last-Modified: " + how.lastModified + "\r\n";
    reply.head += "Accept-Ranges: bytes\r\n";
    reply.cutAt = how.cutAt;
    reply.holdAtCut = how.holdAtCut;
    return reply;
}

}  // namespace cz::test
