#pragma once
// A section screen that is not open yet: its title in the top bar, the bar and the section's
// picture in the level's colours, and a back button (in the screen data) to the menu.
//
// Screen data: lblTitle, sprTopBar, sprSection, titleKey (a message key), spritePrefix.

#include <string>

#include "core/SceneController.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

namespace cz {

class SectionSceneController : public SceneController {
public:
    Label* lblTitle = nullptr;
    SlicedSprite* sprTopBar = nullptr;
    Sprite* sprSection = nullptr;
    std::string titleKey;
    std::string spritePrefix;

    void start() override;

    static void describe(Describer<SectionSceneController>& d) {
        d.field("lblTitle", &SectionSceneController::lblTitle).required();
        d.field("sprTopBar", &SectionSceneController::sprTopBar).required();
        d.field("sprSection", &SectionSceneController::sprSection).required();
        d.field("titleKey", &SectionSceneController::titleKey).required();
        d.field("spritePrefix", &SectionSceneController::spritePrefix).required();
    }
};

}  // namespace cz
