// How long a frame of each screen takes to draw on this machine's renderer (headless: SDL's
// software renderer), at the design size, a wide phone's and a large tablet's: the median (p50)
// and the 99th percentile (p99) of frames each timed alone, three ways for each screen:
//
//   whole   the screen drawn whole every frame, as when it or a panel opens (no still layer, no
//           changed regions, no unchanged frame skipped);
//   action  what a child does there: a story or a list scrolling, the picture browser's slide, a
//           song or a prayer playing, a tile popping in as it is tapped;
//   still   nothing changes: the frame the app draws while a child looks.
//
// One row per screen, size and kind, in this form (read by checks outside the repository):
//
//   Cuentos scrolling  2340x1080  action  p50 3.10 ms  p99 3.80 ms
//
// Then the time to the first frame of a headless start: exec of
// `cantaluz --headless --fixed-dt 0.016666 --script S`, where S is the one line `dump`, until the
// dump's first byte arrives on a terminal (the driver runs a script's first line right after the
// app's first frame is drawn, and a terminal gets each line as it is written), and until the
// process has ended; the median of 11 starts.
//
//   build/default/bench/frame_bench [ASSETS_DIR]     (CANTALUZ_BENCH_SCREEN="Cuentos grid": that screen only)

#include <SDL.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppTypes.h"
#include "common/KaraokePlayerController.h"
#include "core/GameState.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "images/ImageBrowserController.h"
#include "platform/Files.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderer.h"
#include "platform/VirtualAudio.h"
#include "stories/CuentosSceneController.h"
#include "stories/OracionesSceneController.h"
#include "toolkit/ScrollArea.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

/// The nearest-rank percentile of `values` (sorted here), 0 < p <= 100.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(p / 100 * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

/// The first object named `name` in the tree under `root` (depth first), or null.
cz::GameObject* findNamed(cz::GameObject* root, const std::string& name) {
    if (!root || root->name == name) return root;
    for (const auto& child : root->children())
        if (cz::GameObject* found = findNamed(child.get(), name)) return found;
    return nullptr;
}

/// Scrolls `area` 14 design pixels a frame, down and back up.
std::function<void(int)> scrolling(cz::ScrollArea* area) {
    return [area, position = 0.f, step = 14.f](int) mutable {
        if (position + step > area->maxScroll() || position + step < 0) step = -step;
        position += step;
        area->setScrollPosition(position);
    };
}

/// Prints one row of the table.
void report(const std::string& screen, int w, int h, const char* kind, const std::vector<double>& times) {
    std::printf("%s  %dx%d  %s  p50 %.2f ms  p99 %.2f ms\n", screen.c_str(), w, h, kind, percentile(times, 50),
                percentile(times, 99));
    std::fflush(stdout);
}

struct Start {
    double firstFrameMs = 0, exitMs = 0;
};

/// One headless start of `app` on a pseudo-terminal (its stderr, the log, goes nowhere), or an
/// error message in `error`.
std::optional<Start> headlessStart(const std::string& app, const std::string& assets, const std::string& script,
                                   const std::string& dataDir, std::string& error) {
    const auto t0 = Clock::now();
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        error = "no pseudo-terminal for the start";
        return std::nullopt;
    }
    if (pid == 0) {
        if (std::FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
        execl(app.c_str(), app.c_str(), "--headless", "--fixed-dt", "0.016666", "--script", script.c_str(), "--assets",
              assets.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Start start;
    bool seen = false;
    for (;;) {  // read until the terminal closes (the app has ended), at most 30 s
        pollfd p{terminal, POLLIN, 0};
        const int remaining = 30000 - int(msSince(t0));
        if (remaining <= 0 || poll(&p, 1, remaining) <= 0) {
            kill(pid, SIGKILL);
            error = "the headless start took more than 30 s; stopped it";
            break;
        }
        char buffer[4096];
        if (read(terminal, buffer, sizeof buffer) <= 0) break;
        if (!seen) start.firstFrameMs = msSince(t0);
        seen = true;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    start.exitMs = msSince(t0);
    close(terminal);
    if (error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        error = app + " --headless ended with status " +
                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    if (error.empty() && !seen) error = "the headless start printed nothing";
    if (!error.empty()) return std::nullopt;
    return start;
}

/// The medians of `runs` headless starts; false when one failed (said on stderr).
bool timeHeadlessStart(const std::string& assets, int runs) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) / ("frame_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "data", ec);
    const std::string script = (folder / "first_frame.txt").string();
    std::ofstream(script) << "dump\n";
    std::vector<double> firstFrame, exit;
    std::string error;
    for (int i = 0; i < runs && error.empty(); ++i)
        if (auto s = headlessStart(CANTALUZ_BENCH_APP, assets, script, (folder / "data").string(), error)) {
            firstFrame.push_back(s->firstFrameMs);
            exit.push_back(s->exitMs);
        }
    std::filesystem::remove_all(folder, ec);
    if (!error.empty()) {
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
        return false;
    }
    std::printf("%-24s exec to first frame %6.1f ms, to exit %6.1f ms (medians of %d)\n", "Headless start",
                percentile(firstFrame, 50), percentile(exit, 50), runs);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string assetsDir = argc > 1 ? argv[1] : CANTALUZ_BENCH_ASSETS;
    cz::registerAppTypes();
    const char* only = std::getenv("CANTALUZ_BENCH_SCREEN");  // one screen only (its name in the table)
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{2340, 1080}, std::pair{2560, 1600}}) {
        cz::FolderAssetSource assets(assetsDir);
        cz::SdlPlatform platform;
        cz::WindowOptions options;
        options.width = w;
        options.height = h;
        options.headless = true;
        if (std::string e = platform.open(options, assets); !e.empty()) {
            std::fprintf(stderr, "frame_bench: %s\n", e.c_str());
            return 1;
        }
        cz::VirtualAudio audio;
        auto* renderer = static_cast<cz::SdlRenderer*>(platform.renderer());
        // "Cuentos grid": level 3's tiles. "Cuentos scrolling": its longest story open, scrolling; then a story of
        // 50,000 characters. "Oraciones panel": a prayer's panel open, the prayer playing.
        for (const std::string screen :
             {"Main", "Menu", "Karaoke playing", "Cuentos grid", "Cuentos scrolling", "Cuentos 50000 scrolling",
              "Oraciones panel", "Imagenes", "Imagenes browsing", "Videos"}) {
            if (only && screen != only) continue;
            std::string scene = screen.substr(0, screen.find(' '));
            if (scene == "Karaoke") scene = "Karoke";  // the screen file's name
            cz::GameState::Instance().setCurrentLevelSelected(scene == "Cuentos" ? 3 : 1);
            cz::Engine engine({&assets, renderer, &audio, nullptr, nullptr});
            engine.sceneNames = cz::Utils::sceneNames();
            engine.drawEachFrame = false;  // until the measured frames (and a few before them)
            if (std::string e = engine.loadFirstScene(scene); !e.empty()) {
                std::fprintf(stderr, "frame_bench: %s\n", e.c_str());
                return 1;
            }
            // Opened again as a screen change, as the app opens every screen after the first: the
            // first one stays under its opaque fade overlay (the loading screen's is never cleared).
            engine.loadScene(scene);
            for (int i = 0; i < 150; ++i) engine.frame(1.0 / 60);  // settle: faded in, textures loaded, lists built
            // What a child does there, one step a frame.
            std::function<void(int)> action;
            cz::GameObject* popping = nullptr;  // a tile popping in as it is tapped
            cz::GameObject* root = engine.sceneRoot();
            if (screen == "Main") popping = findNamed(root, "Level2");
            if (screen == "Menu") popping = findNamed(root, "Tiles");
            if (screen == "Imagenes" || screen == "Videos") popping = findNamed(root, "Items");
            if (popping && popping->name != "Level2") popping = popping->child(1);
            if (screen == "Imagenes browsing") {  // the gallery with its browser open, sliding to the next picture
                auto* browser = engine.find("ImageBrowser")->getComponent<cz::ImageBrowserController>();
                browser->showWithImageName(browser->listImageNames.front());
                for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
                action = [browser](int i) {
                    if (i % 30 == 0) browser->loadNextImage();
                };
            }
            if (scene == "Cuentos") {
                auto* stories = engine.find("Controller")->getComponent<cz::CuentosSceneController>();
                if (screen == "Cuentos grid") {
                    popping = stories->cuentoItems()[5];
                } else {
                    cz::GameObject* longest = stories->cuentoItems().front();
                    for (cz::GameObject* tile : stories->cuentoItems())
                        if (tile->getComponent<cz::CuentoItemController>()->getCuentoText().size() >
                            longest->getComponent<cz::CuentoItemController>()->getCuentoText().size())
                            longest = tile;
                    auto* item = longest->getComponent<cz::CuentoItemController>();
                    if (screen == "Cuentos 50000 scrolling") {
                        std::string text;
                        while (text.size() < 50000) text += item->getCuentoText() + "\n";
                        item->setCuentoItem(item->getCuentoTitle(), item->getCuentoFileName(), text, item->getCuentoSpriteName(),
                                            item->getCuentoSpriteName() + "_min");
                    }
                    stories->onCuentoChangedFromCuentoItem(longest);
                    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
                    action = scrolling(stories->scrollAreaController);
                }
            }
            if (scene == "Oraciones") {
                auto* prayers = engine.find("Controller")->getComponent<cz::OracionesSceneController>();
                prayers->onSongChangedFromSongItem(prayers->containerSongItems->child(13));
                for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
                if (cz::GameObject* text = findNamed(root, "Texto")) action = scrolling(text->getComponent<cz::ScrollArea>());
            }
            cz::KaraokePlayerController* song = nullptr;
            if (auto* player = scene == "Karoke" ? engine.find("Player") : nullptr) {  // the karaoke screen while its song plays
                song = player->getComponent<cz::KaraokePlayerController>();
                song->Play();
                for (int i = 0; i < 400; ++i) engine.frame(1.0 / 60);  // into the song's lines
            }
            if (popping)
                action = [popping](int i) {
                    const float s = 0.8f + 0.2f * float(i % 20) / 19;
                    popping->localScale = {s, s, 1};
                };
            engine.drawEachFrame = true;
            auto timed = [&](int frames, const std::function<void(int)>& step, bool whole, int* notDrawn) {
                std::vector<double> times;
                for (int i = 0; i < frames; ++i) {
                    if (step) step(i);
                    if (whole) renderer->invalidate();
                    const auto t0 = Clock::now();
                    engine.frame(1.0 / 60);
                    times.push_back(msSince(t0));
                    if (notDrawn) *notDrawn += !renderer->lastFramePresented();
                }
                return times;
            };
            // The still layer grows over what has not changed for half a second: the first frames
            // after a change draw in full, as a screen that opens does.
            renderer->drawWholeFrames(true);
            timed(5, nullptr, true, nullptr);
            const std::vector<double> whole = timed(w * h > 3000000 ? 40 : 60, nullptr, true, nullptr);
            renderer->drawWholeFrames(false);
            timed(60, action, false, nullptr);
            int notDrawn = 0;
            const std::vector<double> acting = timed(300, action, false, &notDrawn);
            if (popping) popping->localScale = {1, 1, 1};
            if (song) song->PausePlayer();
            timed(60, nullptr, false, nullptr);  // comes to rest
            const std::vector<double> still = timed(300, nullptr, false, nullptr);
            report(screen, w, h, "whole", whole);
            report(screen, w, h, "action", acting);
            report(screen, w, h, "still", still);
            if (notDrawn == 300) std::fprintf(stderr, "frame_bench: %s: nothing moved in its action\n", screen.c_str());
        }
        cz::GameState::resetForTests();
    }
    return timeHeadlessStart(assetsDir, 11) ? 0 : 1;
}
