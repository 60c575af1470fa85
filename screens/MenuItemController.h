#pragma once
// A tile of the level menu (the template's component, so every clone's): caption, background
// and band in the level's colours, the section's picture, and a click that opens the section.
//
// Screen data: lblTitle, sprBackground, sprBottomBar, sprItem, layerDisabled, fadeController.

#include <string>

#include "core/FadeScript.h"
#include "screens/MenuItem.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

namespace cz {

class MenuItemController : public Component {
public:
    Label* lblTitle = nullptr;
    SlicedSprite* sprBackground = nullptr;
    SlicedSprite* sprBottomBar = nullptr;
    Sprite* sprItem = nullptr;
    GameObject* layerDisabled = nullptr;
    FadeScript* fadeController = nullptr;

    void initWithItem(const MenuItem& _menuItem);
    void setColorScheme();
    Sequence click(GameObject* item);
    const MenuItem& item() const { return menuItem; }

    static void describe(Describer<MenuItemController>& d);

    static inline const std::string kSpriteNameKaraoke = "karaoke_";
    static inline const std::string kSpriteNameVideos = "videos_";
    static inline const std::string kSpriteNameCuentos = "cuentos_";
    static inline const std::string kSpriteNameOraciones = "oraciones_";
    static inline const std::string kSpriteNameImagenes = "imagenes_";

private:
    MenuItem menuItem;
};

}  // namespace cz
