#include "MenuItemController.h"

#include "core/ButtonUIScript.h"
#include "core/GameState.h"
#include "core/TextCase.h"
#include "core/Utils.h"

namespace cz {

void MenuItemController::describe(Describer<MenuItemController>& d) {
    d.field("lblTitle", &MenuItemController::lblTitle);
    d.field("sprBackground", &MenuItemController::sprBackground);
    d.field("sprBottomBar", &MenuItemController::sprBottomBar);
    d.field("sprItem", &MenuItemController::sprItem);
    d.field("layerDisabled", &MenuItemController::layerDisabled);
    d.field("fadeController", &MenuItemController::fadeController);
    d.handler("click", &MenuItemController::click);
}

void MenuItemController::initWithItem(const MenuItem& _menuItem) {
    menuItem = _menuItem;
    if (lblTitle) lblTitle->setText(toUpperText(menuItem.lblToShow));
    if (!menuItem.sceneToGo.empty()) {
        const std::string& scene = menuItem.sceneToGo;
        std::string prefix;
        if (scene == Utils::kSceneKaraoke) prefix = kSpriteNameKaraoke;
        else if (scene == Utils::kSceneCuentos) prefix = kSpriteNameCuentos;
        else if (scene == Utils::kSceneOraciones) prefix = kSpriteNameOraciones;
        else if (scene == Utils::kSceneVideos) prefix = kSpriteNameVideos;
        else if (scene == Utils::kSceneImagenes) prefix = kSpriteNameImagenes;
        if (!prefix.empty() && sprItem)
            sprItem->setSprite(prefix + std::to_string(GameState::Instance().CurrentLevelSelected()));
    }
    setColorScheme();
}

void MenuItemController::setColorScheme() {
    const ColorScheme scheme = Utils::colorSchemeForCurrentLevel();
    if (sprBackground) sprBackground->color = scheme.colorBottomBar;
    if (sprBottomBar) sprBottomBar->color = scheme.colorTopBar;
}

Sequence MenuItemController::click(GameObject* item) {
    ButtonUIScript* button = item ? item->getComponent<ButtonUIScript>() : nullptr;
    if (button && button->getBlocked()) co_return;
    if (button) button->effectScale(item, true);
    co_await wait(0.3);
    if (fadeController) startSequence(fadeController->goToScene(menuItem.sceneToGo));
}

}  // namespace cz
