#include "Registration.h"

#include "core/ButtonAtras.h"
#include "core/ButtonUIScript.h"
#include "core/FadeScript.h"
#include "core/LoadingSceneController.h"
#include "core/ModalController.h"
#include "core/SceneController.h"
#include "core/Utils.h"
#include "engine/TypeRegistry.h"
#include "toolkit/Toolkit.h"

namespace cz {

void registerAppTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerToolkitTypes();
    TypeRegistry::add<SceneController>("SceneController");
    TypeRegistry::add<FadeScript>("FadeScript");
    TypeRegistry::add<LoadingSceneController>("LoadingSceneController");
    TypeRegistry::add<ButtonAtras>("ButtonAtras");
    TypeRegistry::add<ButtonUIScript>("ButtonUIScript");
    TypeRegistry::add<ModalController>("ModalController");
}

const std::vector<std::string>& appSceneNames() {
    static const std::vector<std::string> names = {"Loading", Utils::kSceneMain};
    return names;
}

}  // namespace cz
