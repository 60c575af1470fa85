#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace cz::test {

namespace {

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.close();
    return bool(out);
}

TestCertificates makeCertificates() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("cantaluz-tls-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string d = dir.string();
    TestCertificates c{d + "/ca.pem", d + "/server.pem", d + "/server.key", d + "/other-ca.pem"};
    const bool ok =
        run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Cantaluz test CA' -keyout " + d + "/ca.key -out " + c.caFile) &&
        run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Someone else' -keyout " + d + "/other.key -out " + c.otherCaFile) &&
        run("openssl req -newkey rsa:2048 -nodes -subj '/CN=127.0.0.1' -keyout " + c.keyFile + " -out " + d + "/server.csr") &&
        // Written here, not by printf: run() sends a command's output to /dev/null, after its own.
        writeFile(d + "/ext.cnf", "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n") &&
        run("openssl x509 -req -days 2 -in " + d + "/server.csr -CA " + c.caFile + " -CAkey " + d + "/ca.key -CAcreateserial -extfile " +
            d + "/ext.cnf -out " + c.certFile);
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
    server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++requests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LoopbackServer::~LoopbackServer() {
    release = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::start() {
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
        res.set_content_provider(200000, "video/mp4", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= 100000) return false;  // closes the connection halfway
            const Bytes part = patternBytes(100000);
            sink.write(reinterpret_cast<const char*>(part.data()), part.size());
            return true;
        });
    });
    r.Get("/stall", [&server](const httplib::Request&, httplib::Response& res) {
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
        res.set_content_provider(chunks * chunk, "video/mp4", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
            const Bytes part = patternBytes(chunk);
            sink.write(reinterpret_cast<const char*>(part.data()), part.size());
            return true;
        });
    });
    r.Get("/redirect-https", [&server](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url("/ok/5000")); });
    if (plain)
        r.Get("/redirect-http", [plain](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain->url("/ok/5000")); });
}

}  // namespace cz::test
