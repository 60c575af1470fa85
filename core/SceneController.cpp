/*
 * Looks up objects by name in the loaded screen and gives derived screen controllers their fade
 * overlay and colour scheme. checkScreenParts() tests the same "FadeScene" requirement on any
 * object tree, without needing a running engine.
 */
#include "SceneController.h"

#include "core/FadeScript.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "toolkit/Camera.h"

namespace cz {

namespace {
/// The first object of the subtree (the root included) named `name`, in tree order.
const GameObject* firstNamed(const GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    // Depth first: a child's whole subtree is searched before its next sibling, so an earlier
    // nested match wins over a later shallow one.
    for (auto& c : root.children())
        if (const GameObject* g = firstNamed(*c, name)) return g;
    return nullptr;
}
}  // namespace

GameObject* findInScene(const std::string& name) {
    Engine* e = Engine::current();
    if (!e || !e->sceneRoot()) return nullptr;
    for (auto& top : e->sceneRoot()->children())  // the screen's root itself has no name to find
        if (const GameObject* g = firstNamed(*top, name)) return const_cast<GameObject*>(g);
    return nullptr;
}

FadeScript* findFadeController() {
    GameObject* o = findInScene("FadeScene");
    // Just the first object with that name is examined; a second "FadeScene" further on is not
    // tried.
    FadeScript* f = o ? o->getComponent<FadeScript>() : nullptr;
    if (!f) Log::error("La pantalla no tiene el objeto \"FadeScene\" con FadeScript: no podrá cambiar de pantalla.");
    return f;
}

std::string checkScreenParts(const GameObject& root) {
    // Unlike findInScene(), this search also compares the name of the root itself.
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
    // Stays null when the overlay is missing, so derived controllers have to allow for that.
    fadeController = findFadeController();
    setColorScheme();
}

void SceneController::setColorScheme() { colorScheme = Utils::colorSchemeForCurrentLevel(); }

}  // namespace cz
