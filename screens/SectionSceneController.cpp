/*
 * Fills a section screen from its data at start: titleKey selects the title, and spritePrefix plus
 * the level number names the picture.
 */
#include "SectionSceneController.h"

#include "core/GameState.h"
#include "core/LocalizedMessages.h"
#include "core/TextCase.h"

namespace cz {

void SectionSceneController::start() {
    SceneController::start();
    lblTitle->setText(toUpperText(LocalizedMessages::getLocalizedMessageForKey(titleKey)));
    sprTopBar->color = colorScheme.colorTopBar;
    sprSection->setSprite(spritePrefix + std::to_string(GameState::Instance().CurrentLevelSelected()));
}

}  // namespace cz
