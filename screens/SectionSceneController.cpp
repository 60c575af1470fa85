/*
 * Dresses a section screen from its screen data: titleKey picks the localized title, and
 * spritePrefix plus the level number names the picture.
 */
#include "SectionSceneController.h"

#include "core/Levels.h"
#include "core/LocalizedMessages.h"
#include "core/TextCase.h"

namespace cz {

void SectionSceneController::start() {
    SceneController::start();
    lblTitle->setText(toUpperText(LocalizedMessages::getLocalizedMessageForKey(titleKey)));
    sprTopBar->color = colorScheme.colorTopBar;
    sprSection->setSprite(spritePrefix + std::to_string(currentLevel()));
}

}  // namespace cz
