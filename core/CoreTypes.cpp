/*
 * Adds the core components to the type registry, each under the name used to look it up.
 */
#include "CoreTypes.h"

#include "core/ButtonAtras.h"
#include "core/ButtonUIScript.h"
#include "core/FadeScript.h"
#include "core/LoadingSceneController.h"
#include "core/ModalController.h"
#include "core/SceneController.h"
#include "engine/TypeRegistry.h"

namespace cz {

void registerCoreTypes() {
    // FadeScript stands for the whole set: once it is found, a repeated call adds nothing,
    // including any type newly listed below.
    if (TypeRegistry::find("FadeScript")) return;
    TypeRegistry::add<SceneController>("SceneController");
    TypeRegistry::add<FadeScript>("FadeScript");
    TypeRegistry::add<LoadingSceneController>("LoadingSceneController");
    TypeRegistry::add<ButtonAtras>("ButtonAtras");
    TypeRegistry::add<ButtonUIScript>("ButtonUIScript");
    TypeRegistry::add<ModalController>("ModalController");
}

}  // namespace cz
