// How long a frame of each screen takes to draw on this machine's renderer (headless: SDL's
// software renderer), at the design size and at a wide phone's size. Every frame is drawn in
// full (the unchanged-frame shortcut is defeated), so this is the cost of an animated frame.
//
//   build/default/bench/frame_bench [ASSETS_DIR]

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/GameState.h"
#include "core/Utils.h"
#include "karaoke/KaraokePlayerController.h"
#include "core/CoreTypes.h"
#include "engine/Engine.h"
#include "platform/Files.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderer.h"
#include "platform/VirtualAudio.h"
#include "karaoke/KaraokeTypes.h"
#include "screens/ScreenTypes.h"
#include "toolkit/Toolkit.h"
#include "videos/VideosTypes.h"

int main(int argc, char** argv) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string assetsDir = argc > 1 ? argv[1] : CANTALUZ_BENCH_ASSETS;
    cz::registerToolkitTypes();
    cz::registerCoreTypes();
    cz::registerScreenTypes();
    cz::registerKaraokeTypes();
    cz::registerVideosTypes();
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
        for (const std::string screen : {"Main", "Menu", "Karoke", "Videos"}) {
            cz::Engine engine({&assets, renderer, &audio, nullptr, nullptr});
            engine.sceneNames = cz::Utils::sceneNames();
            if (std::string e = engine.loadFirstScene(screen); !e.empty()) {
                std::fprintf(stderr, "frame_bench: %s\n", e.c_str());
                return 1;
            }
            for (int i = 0; i < 150; ++i) engine.frame(1.0 / 60);  // settle: textures loaded, lists built
            std::string label = screen;
            if (auto* player = engine.find("Player")) {  // the karaoke screen while its song plays
                player->getComponent<cz::KaraokePlayerController>()->Play();
                for (int i = 0; i < 400; ++i) engine.frame(1.0 / 60);  // into the song's lines
                label += " playing";
            }
            const int frames = 120;
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i) {
                renderer->invalidate();
                engine.frame(1.0 / 60);
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            std::printf("%-14s %4dx%-4d  %6.2f ms per drawn frame\n", label.c_str(), w, h, ms / frames);
        }
        cz::GameState::resetForTests();
    }
    return 0;
}
