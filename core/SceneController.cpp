#include "SceneController.h"

#include "core/FadeScript.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "toolkit/Camera.h"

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

namespace {
const GameObject* firstNamed(const GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (auto& c : root.children())
        if (const GameObject* g = firstNamed(*c, name)) return g;
    return nullptr;
}
}  // namespace

std::string checkScreenParts(const GameObject& root) {
    const GameObject* fade = firstNamed(root, "FadeScene");
    if (!fade || !fade->getComponent<FadeScript>())
        return "the screen has no object \"FadeScene\" with a FadeScript: without its fade overlay it could never change "
               "screen (include the widget \"FadeOverlay\" as the screen's last object)";
    const GameObject* camera = firstNamed(root, "Camera2dtk");
    if (!camera || !camera->getComponent<Camera>())
        return "the screen has no object \"Camera2dtk\" with a Camera (include the widget \"FadeOverlay\")";
    return "";
}

void SceneController::start() {
    fadeController = findFadeController();
    setColorScheme();
}

void SceneController::setColorScheme() { colorScheme = Utils::colorSchemeForCurrentLevel(); }

}  // namespace cz
