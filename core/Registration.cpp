/*
 * Adds the app's component types to TypeRegistry under the names that screen data uses, and lists
 * the screens by name. The two functions are independent of each other.
 */
#include "Registration.h"

#include "core/ButtonAtras.h"
#include "core/ButtonUIScript.h"
#include "core/FadeScript.h"
#include "core/LoadingSceneController.h"
#include "core/ModalController.h"
#include "core/SceneController.h"
#include "core/Utils.h"
#include "engine/TypeRegistry.h"
#include "screens/MainController.h"
#include "screens/MenuItemController.h"
#include "screens/MenuSceneController.h"
#include "screens/SectionSceneController.h"
#include "toolkit/Toolkit.h"

namespace cz {

void registerAppTypes() {
    // The flag makes a repeated call return at once, so the types are added a single time however
    // many callers ask for them.
    static bool done = false;
    if (done) return;
    done = true;
    // The toolkit's types go in first, then the app's own.
    registerToolkitTypes();
    TypeRegistry::add<SceneController>("SceneController");
    TypeRegistry::add<FadeScript>("FadeScript");
    TypeRegistry::add<LoadingSceneController>("LoadingSceneController");
    TypeRegistry::add<ButtonAtras>("ButtonAtras");
    TypeRegistry::add<ButtonUIScript>("ButtonUIScript");
    TypeRegistry::add<ModalController>("ModalController");
    TypeRegistry::add<MainController>("MainController");
    TypeRegistry::add<MenuSceneController>("MenuSceneController");
    TypeRegistry::add<MenuItemController>("MenuItemController");
    TypeRegistry::add<SectionSceneController>("SectionSceneController");
}

const std::vector<std::string>& appSceneNames() {
    // Same names in the same order as Utils::sceneNames(); a screen added to one list belongs in
    // the other too.
    static const std::vector<std::string> names = {"Loading",           Utils::kSceneMain,   Utils::kSceneMenu,
                                                    Utils::kSceneKaraoke, Utils::kSceneVideos, Utils::kSceneCuentos,
                                                    Utils::kSceneOraciones, Utils::kSceneImagenes};
    return names;
}

}  // namespace cz
