/*
 * Drives the overlay's opacity and the change of screen. onSceneLoaded and goToScene only set the
 * direction and the starting alpha; update then moves alpha frame by frame until it reaches 0 or 1
 * and switches itself off.
 */
#include "FadeScript.h"

#include <algorithm>

#include "core/SceneController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "toolkit/Camera.h"
#include "toolkit/Sprite.h"

namespace cz {

void FadeScript::start() {
    fadeSprite = getComponent<TiledSprite>();
    if (fadeSprite) fadeSprite->color.a = 1;
    auto* anchor = getComponent<CameraAnchor>();
    GameObject* cameraObject = findInScene("Camera2dtk");
    Camera* camera = cameraObject ? cameraObject->getComponent<Camera>() : nullptr;
    if (!camera) Log::error("La pantalla no tiene el objeto \"Camera2dtk\" con su cámara.");
    if (anchor && camera) anchor->setCamera(camera);
}

void FadeScript::onSceneLoaded() {
    alpha = 1;
    fadeDir = -1;
    canFade = true;
}

void FadeScript::update() {
    if (!canFade) return;
    // Dividing by fadeTime makes a full fade last that long: with 0.5 s, a frame of 0.1 s moves
    // alpha by 0.2. The clamp absorbs the overshoot of the last frame.
    alpha += float(fadeDir) * Engine::current()->clock().frameTime() / fadeTime;
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (fadeSprite) fadeSprite->color.a = alpha;
    const float shown = fadeSprite ? fadeSprite->color.a : alpha;
    if (shown <= 0 || shown >= 1) canFade = false;
}

Sequence FadeScript::goToScene(std::string sceneName) {
    if (changing()) {
        Log::info("Ya se está cambiando a la pantalla " + changingTo_ + "; se ignora el cambio a " + sceneName + ".");
        co_return;
    }
    // Set before the wait, so a second request during the fade is turned away above. Nothing here
    // clears it: this overlay carries out one change.
    changingTo_ = sceneName;
    alpha = 0;
    canFade = true;
    fadeDir = 1;
    co_await wait(fadeTime);
    Engine::current()->loadScene(sceneName);
}

Sequence FadeScript::goToScene(std::string sceneName, AudioSource*) { return goToScene(std::move(sceneName)); }

// Takes 1 to cover and -1 to uncover. Alpha is not reset, so the fade goes on from its present
// value.
void FadeScript::beginFade(int direction) {
    fadeDir = direction;
    canFade = true;
}

}  // namespace cz
