// Fuzzing the settings file reader (cantaluz.conf): whatever the bytes, it answers promptly with
// the settings or with one message naming the file and a line the file has, and whatever it keeps
// is a value the reader would take again as it stands. The file sits in a folder of its own that
// also holds what relative values may name: a readable file, a folder and a named pipe (a
// reader that opens a pipe waits for a writer for ever). The reading runs on a thread of its own
// that libFuzzer's timer signal does not reach (it would cut such a wait short), and more than
// three seconds of it is a hang.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "core/Settings.h"
#include "core/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

const std::string& folder() {
    static const std::string made = [] {
        static char name[] = "/tmp/cantaluz-settings-fuzz-XXXXXX";  // outlives the folder's removal at exit
        if (!mkdtemp(name)) __builtin_trap();
        const fs::path f(name);
        std::ofstream(f / "ca.pem") << "not a certificate, but a readable file\n";
        fs::create_directory(f / "videos");
        if (mkfifo((f / "pipe").c_str(), 0600) != 0) __builtin_trap();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(name, ec);
        });
        return f.string();
    }();
    return made;
}

size_t lineCount(const std::string& text) {
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = folder() + "/cantaluz.conf";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) __builtin_trap();
    }
    cz::Settings settings;
    const cz::Settings defaults;
    auto reading = std::async(std::launch::async, [&] {
        sigset_t timer;
        sigemptyset(&timer);
        sigaddset(&timer, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &timer, nullptr);
        return cz::readSettingsFile(path, settings);
    });
    if (reading.wait_for(std::chrono::seconds(3)) == std::future_status::timeout) {
        // Lets a reader waiting on the pipe go, then reports the hang.
        const int fd = open((folder() + "/pipe").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        reading.wait();
        __builtin_trap();
    }
    const std::string error = reading.get();
    if (!error.empty()) {
        // "PATH:LINE: ...", the line one of the file's.
        if (error.rfind(path + ":", 0) != 0) __builtin_trap();
        const size_t at = path.size() + 1;
        const size_t line = std::strtoul(error.c_str() + at, nullptr, 10);
        if (line < 1 || line > lineCount(text)) __builtin_trap();
        if (error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    // What was kept is taken again as it stands (a path kept absolute, from the file's folder).
    const std::pair<const char*, std::string cz::Settings::*> fields[] = {
        {"content-server", &cz::Settings::contentServer},
        {"connectivity-url", &cz::Settings::connectivityUrl},
        {"ca-file", &cz::Settings::caFile},
        {"data-dir", &cz::Settings::dataDir},
    };
    for (const auto& [key, field] : fields) {
        if (settings.*field == defaults.*field) continue;
        cz::Settings again;
        if (!cz::applySetting(again, key, settings.*field, "").empty() || again.*field != settings.*field) __builtin_trap();
        if ((field == &cz::Settings::caFile || field == &cz::Settings::dataDir) && fs::path(settings.*field).is_relative())
            __builtin_trap();
    }
    return 0;
}
