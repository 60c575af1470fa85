#pragma once
// The image gallery on its real screen file, with pictures for the names of the app's lists (a
// thumbnail and a full-size picture each) and lists of the test's own choosing.

#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/Utils.h"
#include "images/ImageBrowserController.h"
#include "images/ImageItemController.h"
#include "images/ImagenesSceneController.h"
#include "support/AppScreen.h"

namespace cz::test {

struct GalleryWorld : AppScreen<ImagenesSceneController> {
    GalleryWorld() : AppScreen(Utils::kSceneImagenes) {
        for (const char* name : {"Imagenes1_1", "Imagenes1_2", "Imagenes1_3", "Imagenes1_4", "Imagenes1_5", "Imagenes1_6",
                                 "Imagenes2_1", "Imagenes2_6", "Imagenes2_7", "Imagenes2_8", "Imagenes3_2"}) {
            world.assets.put(std::string("Imagenes/") + name + ".png", fakePng(1600, 1200));
            world.assets.put(std::string("ImagenesMin/") + name + ".png", fakePng(560, 420));
        }
    }

    /// Opens the gallery of `level`, with `names` in place of that level's list when given.
    void open(int level, std::optional<std::vector<std::string>> names = std::nullopt) {
        if (names) {
            std::string list = "[";
            for (size_t i = 0; i < names->size(); ++i) list += (i ? ", \"" : "\"") + (*names)[i] + "\"";
            list += "]";
            const std::string field = "arraySpriteNamesLevel" + std::to_string(level == 2 || level == 3 ? level : 1);
            const Bytes& file = world.assets.files.at("scenes/Imagenes.json");
            std::string text(file.begin(), file.end());
            const std::string type = "\"type\": \"ImagenesSceneController\", ";
            text.replace(text.find(type), type.size(), type + "\"" + field + "\": " + list + ", ");
            world.assets.put("scenes/Imagenes.json", text);
        }
        AppScreen::open(level, 0);
        browser = screen->imageBrowserController;
    }
    /// Opens the gallery and lets every thumbnail come in (one a frame, then one every 0.1 s).
    void openSettled(int level, std::optional<std::vector<std::string>> names = std::nullopt) {
        open(level, std::move(names));
        world.seconds(0.12 * double(screen->getImageListForCurrentLevel().size()) + 0.5);
    }
    GameObject* thumbnail(size_t i) const { return screen->imageItemsContainer->child(i); }
    /// Taps the thumbnail and waits for the browser to open.
    void openBrowserOn(size_t i) {
        world.tap(thumbnail(i));
        world.seconds(0.31);
    }
    bool browserShown() const { return browser->gameObject()->activeInHierarchy(); }
    /// The sprite names of the page dots, "*" for the highlighted one and "." for the others.
    std::string dots() const {
        std::string s;
        for (Sprite* dot : browser->listIndicators)
            s += dot->spriteName == ImageBrowserController::kSpriteNameInidicatorOn   ? '*'
                 : dot->spriteName == ImageBrowserController::kSpriteNameIndicatorOff ? '.'
                                                                                      : '?';
        return s;
    }
    const std::string& shownPicture() const { return browser->sprItem->spriteName; }
    void tapBrowser(const char* button) { world.tap(world.find(std::string("ImageBrowser/") + button)); }

    ImageBrowserController* browser = nullptr;
};

}  // namespace cz::test
