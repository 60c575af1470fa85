// How long a frame of each screen takes to draw on this machine's renderer (headless: SDL's
// software renderer), at the design size and at a wide phone's size. Every frame is drawn in
// full (the unchanged-frame shortcut is defeated), so this is the cost of an animated frame.
//
//   build/default/bench/frame_bench [ASSETS_DIR]

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "AppTypes.h"
#include "core/GameState.h"
#include "core/Utils.h"
#include "karaoke/KaraokePlayerController.h"
#include "engine/Engine.h"
#include "platform/Files.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderer.h"
#include "platform/VirtualAudio.h"
#include "images/ImageBrowserController.h"
#include "stories/CuentosSceneController.h"
#include "stories/OracionesSceneController.h"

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
            const bool browsing = screen == "Imagenes browsing";  // the gallery with its browser open
            if (std::string e = engine.loadFirstScene(scene); !e.empty()) {
                std::fprintf(stderr, "frame_bench: %s\n", e.c_str());
                return 1;
            }
            for (int i = 0; i < 150; ++i) engine.frame(1.0 / 60);  // settle: textures loaded, lists built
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
            const int frames = 120;
            const auto t0 = std::chrono::steady_clock::now();
            float position = 0, step = 14;  // design pixels a frame, down and back up
            for (int i = 0; i < frames; ++i) {
                if (scrolling) {
                    if (position + step > scrolling->maxScroll() || position + step < 0) step = -step;
                    position += step;
                    scrolling->setScrollPosition(position);
                }
                renderer->invalidate();
                engine.frame(1.0 / 60);
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            std::printf("%-24s %4dx%-4d  %6.2f ms per drawn frame\n", label.c_str(), w, h, ms / frames);
        }
        cz::GameState::resetForTests();
    }
    return 0;
}
