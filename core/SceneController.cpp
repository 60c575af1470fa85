#include "SceneController.h"

#include "core/FadeScript.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace cz {

GameObject* findInScene(const std::string& name) {
    Engine* e = Engine::current();
    GameObject* found = nullptr;
    if (!e || !e->sceneRoot()) return nullptr;
    forEachInTree(e->sceneRoot(), [&](GameObject* o) {
        if (!found && o->name == name && !o->isSceneRoot()) found = o;
    });
    return found;
}

FadeScript* findFadeController() {
    GameObject* o = findInScene("FadeScene");
    FadeScript* f = o ? o->getComponent<FadeScript>() : nullptr;
    if (!f) Log::error("La pantalla no tiene el objeto \"FadeScene\" con FadeScript: no podrá cambiar de pantalla.");
    return f;
}

void SceneController::start() {
    fadeController = findFadeController();
    setColorScheme();
}

void SceneController::setColorScheme() { colorScheme = Utils::colorSchemeForCurrentLevel(); }

}  // namespace cz
