// How long a frame of each screen takes to draw on this machine's renderer (headless: SDL's
// software renderer), at the design size and at a wide phone's size: the median (p50) and the
// 99th percentile (p99) of 300 frames, each timed alone, and their mean. In every measured frame
// something moves: a small square, drawn last, on top of the screen, steps along the bottom edge.
// So no frame equals the one before (the unchanged-frame shortcut never skips one; a frame that
// was not presented all the same is counted and reported), and whatever the renderer keeps of
// what did not move stays valid, as in any animated frame of the app.
//
// Then the time to the first frame of a headless start: exec of
// `cantaluz --headless --fixed-dt 0.016666 --script S`, where S is the one line `dump`, until the
// dump's first byte arrives on a terminal (the driver runs a script's first line right after the
// app's first frame is drawn, and a terminal gets each line as it is written), and until the
// process has ended; the median of 11 starts.
//
//   build/default/bench/frame_bench [ASSETS_DIR]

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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppTypes.h"
#include "core/GameState.h"
#include "core/Utils.h"
#include "common/KaraokePlayerController.h"
#include "engine/Engine.h"
#include "platform/Files.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderer.h"
#include "platform/VirtualAudio.h"
#include "images/ImageBrowserController.h"
#include "stories/CuentosSceneController.h"
#include "stories/OracionesSceneController.h"
#include "toolkit/Sprite.h"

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

/// The moving square: the last child of the screen's root, so it is drawn over everything.
cz::GameObject* addMover(cz::Engine& engine) {
    auto object = std::make_unique<cz::GameObject>("BenchMover");
    auto* square = object->addComponent<cz::Sprite>();
    square->spriteName = "blanco";
    square->width = square->height = 12;
    square->color = cz::Color::rgb255(230, 40, 90);
    return engine.sceneRoot()->addChild(std::move(object));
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
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{2340, 1080}}) {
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
        // "Cuentos grid": level 3's tiles. "Cuentos": its longest story open, at rest and while it scrolls; then a story of
        // 50,000 characters while it scrolls. "Oraciones": a prayer's panel open.
        for (const std::string screen : {"Main", "Menu", "Karoke", "Cuentos grid", "Cuentos", "Cuentos scrolling", "Cuentos 50000 scrolling",
                                         "Oraciones panel", "Imagenes", "Imagenes browsing", "Videos"}) {
            const std::string scene = screen.substr(0, screen.find(' '));
            cz::GameState::Instance().setCurrentLevelSelected(scene == "Cuentos" ? 3 : 1);
            cz::Engine engine({&assets, renderer, &audio, nullptr, nullptr});
            engine.sceneNames = cz::Utils::sceneNames();
            engine.drawEachFrame = false;  // until the measured frames (and a few before them)
            const bool browsing = screen == "Imagenes browsing";  // the gallery with its browser open
            if (std::string e = engine.loadFirstScene(scene); !e.empty()) {
                std::fprintf(stderr, "frame_bench: %s\n", e.c_str());
                return 1;
            }
            // Opened again as a screen change, as the app opens every screen after the first: the
            // first one stays under its opaque fade overlay (the loading screen's is never cleared).
            engine.loadScene(scene);
            for (int i = 0; i < 150; ++i) engine.frame(1.0 / 60);  // settle: faded in, textures loaded, lists built
            std::string label = screen;
            if (browsing) {
                auto* browser = engine.find("ImageBrowser")->getComponent<cz::ImageBrowserController>();
                browser->showWithImageName(browser->listImageNames.front());
                engine.frame(1.0 / 60);
            }
            cz::ScrollArea* scrolling = nullptr;
            if (screen != "Cuentos grid" && scene == "Cuentos") {
                auto* stories = engine.find("Controller")->getComponent<cz::CuentosSceneController>();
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
                if (screen != "Cuentos") scrolling = stories->scrollAreaController;
                else label = "Cuentos story";
            }
            if (scene == "Oraciones") {
                auto* prayers = engine.find("Controller")->getComponent<cz::OracionesSceneController>();
                prayers->onSongChangedFromSongItem(prayers->containerSongItems->child(13));
                for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
            }
            if (auto* player = scene == "Karoke" ? engine.find("Player") : nullptr) {  // the karaoke screen while its song plays
                player->getComponent<cz::KaraokePlayerController>()->Play();
                for (int i = 0; i < 400; ++i) engine.frame(1.0 / 60);  // into the song's lines
                label += " playing";
            }
            cz::GameObject* mover = addMover(engine);
            engine.drawEachFrame = true;
            // What the first drawn frames load, and the renderer's still layer: it grows over what
            // has not changed for half a second, so the first frames after a change draw in full
            // (about the cost of a frame before the layer existed).
            for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
            const int frames = 300;
            std::vector<double> times;
            int notDrawn = 0;
            float position = 0, step = 14;  // design pixels a frame, down and back up
            for (int i = 0; i < frames; ++i) {
                if (scrolling) {
                    if (position + step > scrolling->maxScroll() || position + step < 0) step = -step;
                    position += step;
                    scrolling->setScrollPosition(position);
                }
                mover->localPosition = {float(8 + (i * 5) % 1008), 8, 0};
                const auto t0 = Clock::now();
                engine.frame(1.0 / 60);
                times.push_back(msSince(t0));
                notDrawn += !renderer->lastFramePresented();
            }
            double sum = 0;
            for (double t : times) sum += t;

            std::printf("%-24s %4dx%-4d  p50 %6.2f ms  p99 %6.2f ms  mean %6.2f ms", label.c_str(), w, h, percentile(times, 50),
                        percentile(times, 99), sum / frames);
            if (notDrawn) std::printf("  (%d of %d frames not drawn)", notDrawn, frames);
            std::printf("\n");
            std::fflush(stdout);
        }
        cz::GameState::resetForTests();
    }
    return timeHeadlessStart(assetsDir, 11) ? 0 : 1;
}
