/*
 * Fills one menu tile from a MenuItem and opens its scene on a click. initWithItem() stores the
 * item, then sets the caption, the picture and the colours; click() goes to the stored scene, so a
 * tile must be initialised before it can be clicked.
 */
#include "MenuItemController.h"

#include "core/ClickGuard.h"
#include "core/Levels.h"
#include "core/TextCase.h"
#include "core/Utils.h"

namespace cz {

void MenuItemController::describe(Describer<MenuItemController>& d) {
    d.field("lblTitle", &MenuItemController::lblTitle).required();
    d.field("sprBackground", &MenuItemController::sprBackground).required();
    d.field("sprBottomBar", &MenuItemController::sprBottomBar).required();
    d.field("sprItem", &MenuItemController::sprItem).required();
    d.field("layerDisabled", &MenuItemController::layerDisabled).required();
    d.field("fadeController", &MenuItemController::fadeController).required();
    d.handler("click", &MenuItemController::click);
}

void MenuItemController::initWithItem(const MenuItem& _menuItem) {
    menuItem = _menuItem;
    lblTitle->setText(toUpperText(menuItem.lblToShow));
    if (!menuItem.sceneToGo.empty()) {
        const std::string& scene = menuItem.sceneToGo;
        std::string prefix;
        if (scene == Utils::kSceneKaraoke) prefix = kSpriteNameKaraoke;
        else if (scene == Utils::kSceneCuentos) prefix = kSpriteNameCuentos;
        else if (scene == Utils::kSceneOraciones) prefix = kSpriteNameOraciones;
        else if (scene == Utils::kSceneVideos) prefix = kSpriteNameVideos;
        else if (scene == Utils::kSceneImagenes) prefix = kSpriteNameImagenes;
        // The sprite's name is the prefix plus the level number: the karaoke scene at level 2
        // gives "karaoke_2". A scene with no prefix keeps the sprite the tile already had.
        if (!prefix.empty()) sprItem->setSprite(prefix + std::to_string(currentLevel()));
    }
    setColorScheme();
}

void MenuItemController::setColorScheme() {
    // The scheme is read once per call, so a tile kept through a change of level needs another
    // call.
    const ColorScheme scheme = Utils::colorSchemeForCurrentLevel();
    sprBackground->color = scheme.colorBottomBar;
    sprBottomBar->color = scheme.colorTopBar;
}

Sequence MenuItemController::click(GameObject* item) {
    // fadeController must be set by the screen data before a click, as it is used here directly.
    return guardedClick(item, {.release = ClickGuard::Release::Never},
                        [this] { startSequence(fadeController->goToScene(menuItem.sceneToGo)); });
}

}  // namespace cz
