/*
 * Makes the navigation components known to the type registry under the names given here.
 */
#include "ScreenTypes.h"

#include "engine/TypeRegistry.h"
#include "screens/MainController.h"
#include "screens/MenuItemController.h"
#include "screens/MenuSceneController.h"
#include "screens/SectionSceneController.h"

namespace cz {

void registerScreenTypes() {
    // The first name stands for all four, so a repeated call adds nothing.
    if (TypeRegistry::find("MainController")) return;
    TypeRegistry::add<MainController>("MainController");
    TypeRegistry::add<MenuSceneController>("MenuSceneController");
    TypeRegistry::add<MenuItemController>("MenuItemController");
    TypeRegistry::add<SectionSceneController>("SectionSceneController");
}

}  // namespace cz
