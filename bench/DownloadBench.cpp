// A large download from the local content server on the loopback while the app keeps its frames:
// the app's throughput beside curl's own (to a file, and to a file it then flushes to disk with
// fsync, as the app does before its rename) in interleaved rounds, the growth of the process's
// memory with the first download and the later ones, and the frame time p99 with and without the
// download. The videos screen is opened as a screen change from the main screen, as a child
// opens it, and drawn in full every frame on SDL's software renderer; a screenshot of it is taken
// where the timing starts (its path is printed) and the bench stops if it shows no screen.
// The download is checked against its size and SHA-256, as a catalogue entry that has them is
// (CANTALUZ_BENCH_NO_DIGEST=1: without them), and the first tile shows its percentage.
//
//   build/default/bench/download_bench [MEGABYTES] [ROUNDS]    (default 200 MiB, 3 rounds)

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppTypes.h"
#include "core/FadeScript.h"
#include "core/GameState.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "platform/CurlHttpClient.h"
#include "platform/Files.h"
#include "platform/PngFile.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderer.h"
#include "platform/VirtualAudio.h"
#include "videos/Downloader.h"
#include "videos/Sha256.h"
#include "videos/VideoItemController.h"
#include "videos/VideosSceneController.h"

namespace fs = std::filesystem;

namespace {

// Builds a throwaway HTTPS setup in a temporary folder (payload, certificates, background server),
// lets curl fetch the payload first, then fetches it through Downloader inside a running Engine.
// One thread runs frames back to back: first without a download for the baseline, then until the
// subscriber sets the done flag. Owner adds no behaviour; it is the component that holds the
// subscription and runs the download's sequence. The order matters: the server must be up before
// either client, and the sizes are compared before the folder is deleted.
class Owner : public cz::Component {};

// Resident memory from /proc/self/status: all of it, and the anonymous part (heap, stacks: what
// the process itself made, without the pages of the libraries and files it maps); and the
// proportional share from /proc/self/smaps_rollup (a library page that n processes map counts
// 1/n), which tells how much of the resident growth is code the system shares.
struct Memory {
    double residentMiB = 0, anonymousMiB = 0, proportionalMiB = 0;
};
Memory memory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) m.residentMiB = std::atof(line.c_str() + 6) / 1024.0;
        if (line.rfind("RssAnon:", 0) == 0) m.anonymousMiB = std::atof(line.c_str() + 8) / 1024.0;
    }
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind("Pss:", 0) == 0) m.proportionalMiB = std::atof(line.c_str() + 4) / 1024.0;
    return m;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Distinct colours in a screenshot (a covered or undrawn screen has one).
size_t coloursIn(const std::string& png) {
    std::ifstream in(png, std::ios::binary);
    const cz::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SDL_Surface* s = cz::decodePng(bytes);
    if (!s) return 0;
    std::vector<uint32_t> seen;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4) {
            const uint32_t c = static_cast<const uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)] & 0xFFFFFF;
            if (std::find(seen.begin(), seen.end(), c) == seen.end() && seen.size() < 1000) seen.push_back(c);
        }
    SDL_FreeSurface(s);
    return seen.size();
}

// Runs the command through the shell and keeps up to 511 characters of its first line, without the
// line ending. The result is empty both when the command cannot be started and when it prints
// nothing, which is what the callers test for.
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

// Takes a copy, so sorting leaves the caller's frame order alone. For 240 samples the index is 237
// (237.6 cut down), which leaves two samples above it.
double p99(std::vector<double> ms) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
}

}  // namespace

int main(int argc, char** argv) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const fs::path work = fs::temp_directory_path() / ("cantaluz-download-bench-" + std::to_string(getpid()));
    const fs::path served = work / "served", data = work / "data", tls = work / "tls";
    fs::create_directories(served);
    fs::create_directories(tls);
    cz::Sha256 digest;
    {
        std::ofstream big(served / "big.mp4", std::ios::binary);
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 131 + i / 977);
        for (long i = 0; i < megabytes; ++i) {
            block[0] = char(i);  // no two blocks alike
            big.write(block.data(), std::streamsize(block.size()));
            digest.update(reinterpret_cast<const uint8_t*>(block.data()), block.size());
        }
    }
    const cz::Downloader::Expected expected{uint64_t(megabytes) << 20, digest.hex()};
    // The server (nginx, tools/content-server.sh) in the background; its first line is "BASE_URL CA_FILE".
    const std::string t = tls.string();
    const std::string pidFile = t + "/server.pid";
    const std::string ready = firstLine("(CANTALUZ_NO_BUILD=1 CANTALUZ_BUILD=" CANTALUZ_BUILD_DIR " bash " CANTALUZ_CONTENT_SERVER
                                        " 0 --root " +
                                        served.string() + " & echo $! > " + pidFile + ") | head -n1");
    const std::string base = ready.substr(0, ready.find(' '));
    const std::string url = base + "/big.mp4", ca = ready.substr(ready.find(' ') + 1);
    if (base.empty()) {
        std::fprintf(stderr, "download_bench: the content server did not start\n");
        return 1;
    }

    fs::create_directories(data);
    const std::string curlToFile = "curl -s --cacert " + ca + " -o " + (data / "curl.mp4").string() + " " + url;
    const std::string curlThenFsync = curlToFile + " && sync " + (data / "curl.mp4").string();
    auto timeCommand = [&](const std::string& command) {
        const auto t0 = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const double s = seconds(t0);
        fs::remove(data / "curl.mp4");
        return status == 0 ? s : 0.0;
    };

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
    const double bytes = double(megabytes) * 1048576.0;
    std::vector<double> appMBs, curlMBs, curlFsyncMBs, busyP99;
    double baseP99 = 0, longest = 0;
    Memory beforeFirst, afterFirst, peakFirst, peakLater;
    size_t frames = 0;
    const std::string shot = (fs::temp_directory_path() / "cantaluz-download-bench-screen.png").string();
    {
        cz::Engine engine({.assets = &assets, .renderer = renderer, .audio = &audio, .files = &files, .http = &http});
        engine.sceneNames = cz::Utils::sceneNames();
        if (std::string e = engine.loadFirstScene("Main"); !e.empty()) {
            std::fprintf(stderr, "download_bench: %s\n", e.c_str());
            return 1;
        }
        auto frame = [&] {
            const auto f0 = std::chrono::steady_clock::now();
            renderer->invalidate();
            engine.frame(1.0 / 60);
            return seconds(f0) * 1000;
        };
        for (int i = 0; i < 90; ++i) frame();  // the main screen uncovered
        // The videos screen as a child opens it: a change of screen, fading in.
        auto fade = [&engine]() -> cz::FadeScript* {
            cz::GameObject* o = engine.find("Overlay/FadeScene");
            return o ? o->getComponent<cz::FadeScript>() : nullptr;
        };
        if (!fade()) {
            std::fprintf(stderr, "download_bench: the main screen has no fade overlay\n");
            return 1;
        }
        fade()->startSequence(fade()->goToScene("Videos"));
        for (int i = 0;
             i < 600 && (engine.sceneName() != "Videos" || !fade() || fade()->changing() || fade()->currentAlpha() > 0); ++i)
            frame();
        for (int i = 0; i < 120; ++i) frame();  // settle: the grid built, its pictures loaded
        if (std::string e = platform.screenshot(shot); !e.empty() || engine.sceneName() != "Videos" || coloursIn(shot) < 16) {
            std::fprintf(stderr,
                         "download_bench: the videos screen is not drawn where the timing starts (%s, %zu colours in %s)\n",
                         engine.sceneName().c_str(), coloursIn(shot), shot.c_str());
            return 1;
        }
        std::vector<double> idle;
        for (int i = 0; i < 240; ++i) idle.push_back(frame());
        baseP99 = p99(idle);

        auto* owner = engine.find("Controller")->addComponent<Owner>();
        // The first tile shows the percentage, as a downloading tile does: a label changes each frame.
        cz::VideoItemController* tile = engine.find("Controller")
                                            ->getComponent<cz::VideosSceneController>()
                                            ->scrollContainer->child(0)
                                            ->getComponent<cz::VideoItemController>();
        auto showProgress = [tile](float percent) {
            tile->containerProgreso->setActive(true);
            tile->lblProgreso->setText(std::to_string(int(percent)) + "%");
        };
        for (int round = 0; round < rounds; ++round) {
            bool done = false, failed = true;
            cz::Downloader::subscribe(owner, [&](const cz::DownloadedItemInfo& info) {
                done = true;
                failed = info.error;
            });
            const Memory before = memory();
            Memory peak = before;
            std::vector<double> busy;
            const auto t0 = std::chrono::steady_clock::now();
            owner->startSequence(
                cz::Downloader::downloadFromUrl(url, files.folder(), "big.mp4", showProgress,
                                                std::getenv("CANTALUZ_BENCH_NO_DIGEST") ? cz::Downloader::Expected{} : expected));
            while (!done) {
                busy.push_back(frame());
                const Memory m = memory();
                peak.residentMiB = std::max(peak.residentMiB, m.residentMiB);
                peak.anonymousMiB = std::max(peak.anonymousMiB, m.anonymousMiB);
                peak.proportionalMiB = std::max(peak.proportionalMiB, m.proportionalMiB);
            }
            const double s = seconds(t0);
            cz::Downloader::unsubscribe(owner);
            if (failed || fs::file_size(data / "big.mp4") != fs::file_size(served / "big.mp4")) {
                std::fprintf(stderr, "download_bench: the download failed\n");
                return 1;
            }
            fs::remove(data / "big.mp4");
            for (int i = 0; i < 30; ++i) frame();
            if (round == 0) {
                beforeFirst = before;
                peakFirst = peak;
                afterFirst = memory();
            } else {
                peakLater.residentMiB = std::max(peakLater.residentMiB, peak.residentMiB - before.residentMiB);
                peakLater.anonymousMiB = std::max(peakLater.anonymousMiB, peak.anonymousMiB - before.anonymousMiB);
            }
            appMBs.push_back(bytes / 1e6 / s);
            busyP99.push_back(p99(busy));
            longest = std::max(longest, *std::max_element(busy.begin(), busy.end()));
            frames += busy.size();
            // curl in the same round, to the same disk.
            const double c = timeCommand(curlToFile), cf = timeCommand(curlThenFsync);
            curlMBs.push_back(c > 0 ? bytes / 1e6 / c : 0);
            curlFsyncMBs.push_back(cf > 0 ? bytes / 1e6 / cf : 0);
        }
    }
    const std::string serverPid = firstLine("cat " + pidFile);
    if (!serverPid.empty()) std::system(("kill " + serverPid).c_str());
    fs::remove_all(work);
    const double app = median(appMBs), curl = median(curlMBs), curlFsync = median(curlFsyncMBs);
    std::printf("download of %ld MiB over HTTPS on the loopback, size and SHA-256 checked, the videos screen drawn every frame\n",
                megabytes);
    std::printf("(medians of %d interleaved rounds; screen where the timing starts: %s)\n", rounds, shot.c_str());
    std::printf(
        "  throughput      app %7.1f MB/s   curl to a file %7.1f MB/s (app %.0f%% of it)   curl + fsync %7.1f MB/s (app %.0f%% of it)\n",
        app, curl, curl > 0 ? 100 * app / curl : 0.0, curlFsync, curlFsync > 0 ? 100 * app / curlFsync : 0.0);
    std::printf("  rounds (MB/s)  ");
    for (int i = 0; i < rounds; ++i)
        std::printf("  app %.0f curl %.0f curl+fsync %.0f |", appMBs[size_t(i)], curlMBs[size_t(i)], curlFsyncMBs[size_t(i)]);
    std::printf("\n");
    std::printf(
        "  memory, first download: resident %+.1f MiB at its peak, %+.1f MiB after it (anonymous %+.1f peak, %+.1f after;"
        " library and file pages %+.1f after; proportional share %+.1f after)\n",
        peakFirst.residentMiB - beforeFirst.residentMiB, afterFirst.residentMiB - beforeFirst.residentMiB,
        peakFirst.anonymousMiB - beforeFirst.anonymousMiB, afterFirst.anonymousMiB - beforeFirst.anonymousMiB,
        (afterFirst.residentMiB - afterFirst.anonymousMiB) - (beforeFirst.residentMiB - beforeFirst.anonymousMiB),
        afterFirst.proportionalMiB - beforeFirst.proportionalMiB);
    if (rounds > 1)
        std::printf("  memory, later downloads: resident %+.1f MiB at their peak (anonymous %+.1f)\n", peakLater.residentMiB,
                    peakLater.anonymousMiB);
    std::printf("  frame time p99  %.2f ms while downloading (%zu frames, longest %.2f ms), %.2f ms without\n", median(busyP99),
                frames, longest, baseP99);
    return 0;
}
