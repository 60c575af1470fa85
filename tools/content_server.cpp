// The local content server: serves a folder of videos over HTTPS on 127.0.0.1, with range
// requests (so a stream can seek), for development, the tests and a newcomer with no internet.
//
//   content_server --root DIR --cert server.pem --key server.key --ca ca.pem [--port N] [--rate KIB_PER_S]
//
// --rate slows every answer to that many KiB per second (to watch a download rise, as on a phone).
// Prints one line "BASE_URL CA_FILE" once it listens, then serves until stopped. Only regular
// files under DIR are served; a path with ".." or a hidden part is refused.

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

httplib::SSLServer* server = nullptr;

void stopServer(int) {
    if (server) server->stop();
}

bool safeRelative(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    for (const auto& part : fs::path(path.substr(1))) {
        const std::string p = part.string();
        if (p.empty() || p == "." || p == ".." || p.front() == '.') return false;
    }
    return true;
}

std::string contentType(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".mp4") return "video/mp4";
    if (ext == ".json") return "application/json";
    return "application/octet-stream";
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, cert, key, ca;
    int port = 8443;
    long rate = 0;  // KiB per second; 0: as fast as it goes
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--root") root = v;
        else if (a == "--cert") cert = v;
        else if (a == "--key") key = v;
        else if (a == "--ca") ca = v;
        else if (a == "--port") port = std::stoi(v);
        else if (a == "--rate") rate = std::stol(v);
    }
    if (root.empty() || cert.empty() || key.empty() || ca.empty()) {
        std::fprintf(stderr, "usage: content_server --root DIR --cert FILE --key FILE --ca FILE [--port N]\n");
        return 2;
    }
    httplib::SSLServer https(cert.c_str(), key.c_str());
    if (!https.is_valid()) {
        std::fprintf(stderr, "content_server: cannot use the certificate %s and key %s\n", cert.c_str(), key.c_str());
        return 1;
    }
    server = &https;
    std::signal(SIGINT, stopServer);
    std::signal(SIGTERM, stopServer);
    const fs::path base = fs::weakly_canonical(root);
    https.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("Cantaluz content server\n", "text/plain"); });
    https.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        std::error_code ec;
        const fs::path file = base / req.path.substr(req.path.empty() ? 0 : 1);
        if (!safeRelative(req.path) || !fs::is_regular_file(file, ec)) {
            res.status = 404;
            res.set_content("No such video\n", "text/plain");
            return;
        }
        const size_t size = size_t(fs::file_size(file, ec));
        auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
        // Read as it is sent: a large file never sits in memory; httplib answers ranges from it.
        res.set_content_provider(size, contentType(file), [in, rate](size_t offset, size_t length, httplib::DataSink& sink) {
            char buffer[256 * 1024];
            if (rate > 0) {
                length = std::min(length, size_t(rate) * 1024 / 10);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            in->clear();
            in->seekg(std::streamoff(offset));
            const size_t n = std::min(length, sizeof buffer);
            in->read(buffer, std::streamsize(n));
            const std::streamsize got = in->gcount();
            if (got <= 0) return false;
            return sink.write(buffer, size_t(got));
        });
    });
    const bool bound = port == 0 ? (port = https.bind_to_any_port("127.0.0.1")) > 0 : https.bind_to_port("127.0.0.1", port);
    if (!bound) {
        std::fprintf(stderr, "content_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("https://127.0.0.1:%d %s\n", port, fs::absolute(ca).string().c_str());
    std::fflush(stdout);
    https.listen_after_bind();
    return 0;
}
