// A large download from the local content server on the loopback while the app keeps its frames:
// the app's throughput beside curl's own in the same run, the growth of the process's resident
// memory during the transfer, and the frame time p99 with and without the download (the videos
// screen drawn in full every frame, on SDL's software renderer).
//
//   build/default/bench/download_bench [MEGABYTES]    (default 200)

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppTypes.h"
#include "core/GameState.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "platform/CurlHttpClient.h"
#include "platform/Files.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderer.h"
#include "platform/VirtualAudio.h"
#include "videos/Downloader.h"

namespace fs = std::filesystem;

namespace {

class Owner : public cz::Component {};

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string firstLine(const std::string& command) {
    std::string line;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        if (std::fgets(buffer, sizeof buffer, p)) line = buffer;
        pclose(p);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

double p99(std::vector<double> ms) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
}

}  // namespace

int main(int argc, char** argv) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 200;
    const fs::path work = fs::temp_directory_path() / ("cantaluz-download-bench-" + std::to_string(getpid()));
    const fs::path served = work / "served", data = work / "data", tls = work / "tls";
    fs::create_directories(served);
    fs::create_directories(tls);
    {
        std::ofstream big(served / "big.mp4", std::ios::binary);
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 131 + i / 977);
        for (long i = 0; i < megabytes; ++i) big.write(block.data(), std::streamsize(block.size()));
    }
    // The server (nginx, tools/content-server.sh) in the background; its first line is "BASE_URL CA_FILE".
    const std::string t = tls.string();
    const std::string pidFile = t + "/server.pid";
    const std::string ready = firstLine("(CANTALUZ_NO_BUILD=1 CANTALUZ_BUILD=" CANTALUZ_BUILD_DIR " bash " CANTALUZ_CONTENT_SERVER " 0 --root " +
                                        served.string() + " & echo $! > " + pidFile + ") | head -n1");
    const std::string base = ready.substr(0, ready.find(' '));
    const std::string url = base + "/big.mp4", ca = ready.substr(ready.find(' ') + 1);
    if (base.empty()) {
        std::fprintf(stderr, "download_bench: the content server did not start\n");
        return 1;
    }

    // curl's own throughput in this run, writing to the same disk.
    fs::create_directories(data);
    const std::string curlSpeed =
        firstLine("curl -s --cacert " + ca + " -o " + (data / "curl.mp4").string() + " -w '%{speed_download}' " + url);
    fs::remove(data / "curl.mp4");
    const double curlNullMBs =
        std::atof(firstLine("curl -s --cacert " + ca + " -o /dev/null -w '%{speed_download}' " + url).c_str()) / 1e6;
    const double curlMBs = std::atof(curlSpeed.c_str()) / 1e6;

    cz::registerAppTypes();
    cz::FolderAssetSource assets(CANTALUZ_BENCH_ASSETS);
    cz::SdlPlatform platform;
    cz::WindowOptions options;
    options.headless = true;
    if (std::string e = platform.open(options, assets); !e.empty()) {
        std::fprintf(stderr, "download_bench: %s\n", e.c_str());
        return 1;
    }
    auto* renderer = static_cast<cz::SdlRenderer*>(platform.renderer());
    cz::VirtualAudio audio;
    cz::DiskFileStore files(data.string());
    cz::CurlHttpClient http(ca);
    cz::GameState::Instance().setCurrentLevelSelected(1);
    double baseP99 = 0, downloadP99 = 0, seconds = 0, growth = 0, longest = 0;
    size_t frames = 0;
    bool failed = true;
    {
        cz::Engine engine({&assets, renderer, &audio, nullptr, &files, &http, nullptr});
        engine.sceneNames = cz::Utils::sceneNames();
        if (std::string e = engine.loadFirstScene("Videos"); !e.empty()) {
            std::fprintf(stderr, "download_bench: %s\n", e.c_str());
            return 1;
        }
        auto frame = [&] {
            const auto f0 = std::chrono::steady_clock::now();
            renderer->invalidate();
            engine.frame(1.0 / 60);
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
        };
        for (int i = 0; i < 120; ++i) frame();  // settle: the grid built, its pictures loaded
        std::vector<double> idle;
        for (int i = 0; i < 240; ++i) idle.push_back(frame());
        baseP99 = p99(idle);

        auto* owner = engine.find("Controller")->addComponent<Owner>();
        bool done = false;
        cz::Downloader::subscribe(owner, [&](cz::DownloadedItemInfo info) {
            done = true;
            failed = info.error;
        });
        const double before = residentMiB();
        double peak = before;
        std::vector<double> busy;
        const auto t0 = std::chrono::steady_clock::now();
        owner->startSequence(cz::Downloader::downloadFromUrl(url, files.folder(), "big.mp4", [](float) {}));
        while (!done) {
            busy.push_back(frame());
            peak = std::max(peak, residentMiB());
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        growth = peak - before;
        downloadP99 = p99(busy);
        longest = *std::max_element(busy.begin(), busy.end());
        frames = busy.size();
    }
    const std::string serverPid = firstLine("cat " + pidFile);
    if (!serverPid.empty()) std::system(("kill " + serverPid).c_str());
    const bool whole = !failed && fs::file_size(data / "big.mp4") == fs::file_size(served / "big.mp4");
    fs::remove_all(work);
    if (!whole) {
        std::fprintf(stderr, "download_bench: the download failed\n");
        return 1;
    }
    const double appMBs = double(megabytes) * 1048576.0 / 1e6 / seconds;
    std::printf("download of %ld MiB over HTTPS on the loopback, the videos screen drawn every frame\n", megabytes);
    std::printf("  throughput      app %7.1f MB/s   curl to a file %7.1f MB/s (%.0f%% of it)   curl to /dev/null %7.1f MB/s\n",
                appMBs, curlMBs, curlMBs > 0 ? 100 * appMBs / curlMBs : 0.0, curlNullMBs);
    std::printf("  resident memory grew %.1f MiB during the transfer\n", growth);
    std::printf("  frame time p99  %.2f ms while downloading (%zu frames, longest %.2f ms), %.2f ms without\n", downloadP99, frames,
                longest, baseP99);
    return 0;
}
