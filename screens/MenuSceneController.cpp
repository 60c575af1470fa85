/*
 * Fills the level menu and turns a tap on one of its tiles into a change of scene. start() sets
 * the level text, the bar colour and the picture at once, then starts setMenuItems() as a sequence
 * that clones one tile per entry of arrayMenuItems. A tap takes a separate path:
 * clickBtnItemMenu() goes by the tile's tag, not by its MenuItem, and asks the fade controller for
 * the matching scene.
 */
#include "MenuSceneController.h"

#include "core/ClickGuard.h"
#include "core/FadeScript.h"
#include "core/Levels.h"
#include "core/LocalizedMessages.h"
#include "core/TextCase.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "screens/MenuItemController.h"
#include "toolkit/ItemList.h"

namespace cz {

void MenuSceneController::describe(Describer<MenuSceneController>& d) {
    d.field("sprTopBar", &MenuSceneController::sprTopBar).required();
    d.field("lblLevel", &MenuSceneController::lblLevel).required();
    d.field("containerMenuItems", &MenuSceneController::containerMenuItems).required();
    d.field("sprLevelSelected", &MenuSceneController::sprLevelSelected).required();
    d.field("menuItemToInstantiate", &MenuSceneController::menuItemToInstantiate).required();
    d.handler("clickBtnItemMenu", &MenuSceneController::clickBtnItemMenu);
}

// The order here is the order on screen, since setMenuItems() gives each tile the entry at the
// tile's own index.
MenuSceneController::MenuSceneController()
    : arrayMenuItems{MenuItem::initMenuItem("Karaoke", Utils::kSceneKaraoke),
                     MenuItem::initMenuItem("Vídeos", Utils::kSceneVideos),
                     MenuItem::initMenuItem("Cuentos", Utils::kSceneCuentos),
                     MenuItem::initMenuItem("Oraciones", Utils::kSceneOraciones),
                     MenuItem::initMenuItem("Imágenes", Utils::kSceneImagenes)} {}

void MenuSceneController::start() {
    SceneController::start();
    setLocalizedTexts();
    applyColorScheme();
    sprLevelSelected->setSprite("nivel_" + std::to_string(currentLevel()));
    startSequence(setMenuItems());
}

void MenuSceneController::setLocalizedTexts() {
    lblLevel->setText(toUpperText(LocalizedMessages::getLocalizedMessageForKey(LocalizedMessages::kLevel) + " " +
                                  std::to_string(currentLevel())));
}

void MenuSceneController::applyColorScheme() { sprTopBar->color = colorScheme.colorTopBar; }

Sequence MenuSceneController::setMenuItems() {
    // The place is worked out after each tile is made: the first tile sits one column in.
    float x = -309, y = 120;
    const float columnStep = 309, rowStep = 310;
    // x and y are captured by reference and carry over from one tile to the next; they live in the
    // coroutine's frame, which stays alive while co_await suspends it.
    auto addTile = [&](int index) {
        GameObject* tile = cloneItem(*menuItemToInstantiate, *containerMenuItems, {});
        if (auto* controller = tile->getComponent<MenuItemController>()) controller->initWithItem(arrayMenuItems[size_t(index)]);
        popIn(*tile);
        // Tiles 0 and 1 land at (0, 120) and (309, 120). Tile 2 completes a group of three and
        // wraps to (-309, -190), and tiles 3 and 4 follow at x 0 and 309 in that row.
        if ((index + 1) % 3 != 0) {
            x += columnStep;
        } else {
            x = -309;
            y -= rowStep;
        }
        tile->localPosition = {x, y, 0};
    };
    co_await everyStep(int(arrayMenuItems.size()), 0.1, addTile);
}

Sequence MenuSceneController::clickBtnItemMenu(GameObject* item) {
    // Captures by value, because this function is not a coroutine itself: its locals are gone once
    // it has returned the sequence.
    auto open = [this, item] {
        // The images section has no tag of its own; an unknown tag leaves the screen blocked.
        std::string scene;
        if (item->tag == Utils::kTagKaraoke) scene = Utils::kSceneKaraoke;
        else if (item->tag == Utils::kTagVideos) scene = Utils::kSceneVideos;
        else if (item->tag == Utils::kTagCuentos) scene = Utils::kSceneCuentos;
        else if (item->tag == Utils::kTagOraciones) scene = Utils::kSceneOraciones;
        if (!scene.empty() && fadeController) startSequence(fadeController->goToScene(scene));
    };
    return guardedClick(item, {.screenBlocked = &blockedButtons, .holdButton = true, .release = ClickGuard::Release::Never},
                        open);
}

}  // namespace cz
