#pragma once
// The level menu ("Menu"): "NIVEL N", the level's picture and colours, and five tiles cloned
// from a template one every 0.1 s, leading to the five sections.
//
// Screen data: sprTopBar, lblLevel, containerMenuItems, sprLevelSelected, menuItemToInstantiate
// (the hidden tile template with a MenuItemController).

#include <vector>

#include "core/SceneController.h"
#include "screens/MenuItem.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

namespace cz {

class MenuSceneController : public SceneController {
public:
    SlicedSprite* sprTopBar = nullptr;
    Label* lblLevel = nullptr;
    GameObject* containerMenuItems = nullptr;
    Sprite* sprLevelSelected = nullptr;
    GameObject* menuItemToInstantiate = nullptr;

    MenuSceneController();
    void start() override;
    void setLocalizedTexts();
    void applyColorScheme();
    Sequence setMenuItems();
    Sequence clickBtnItemMenu(GameObject* item);

    static void describe(Describer<MenuSceneController>& d);

private:
    std::vector<MenuItem> arrayMenuItems;
};

}  // namespace cz
