#include "SectionSceneController.h"

#include "core/GameState.h"
#include "core/LocalizedMessages.h"
#include "core/TextCase.h"

namespace cz {

void SectionSceneController::start() {
    SceneController::start();
    if (lblTitle) lblTitle->setText(toUpperText(LocalizedMessages::getLocalizedMessageForKey(titleKey)));
    if (sprTopBar) sprTopBar->color = colorScheme.colorTopBar;
    if (sprSection && !spritePrefix.empty())
        sprSection->setSprite(spritePrefix + std::to_string(GameState::Instance().CurrentLevelSelected()));
}

}  // namespace cz
