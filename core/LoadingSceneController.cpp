/*
 * The base start runs first; the change to kSceneMain then starts only if fadeController is set.
 */
#include "LoadingSceneController.h"

#include "core/FadeScript.h"
#include "core/Utils.h"

namespace cz {

void LoadingSceneController::start() {
    SceneController::start();
    if (fadeController) startSequence(fadeController->goToScene(Utils::kSceneMain));
}

}  // namespace cz
