#include "ButtonAtras.h"

#include "core/ButtonUIScript.h"
#include "core/FadeScript.h"
#include "core/SceneController.h"

namespace cz {

void ButtonAtras::start() {
    buttonController = getComponent<ButtonUIScript>();
    fadeController = findFadeController();
}

Sequence ButtonAtras::clickBtnAtras(GameObject* item) {
    if (!buttonController || buttonController->getBlocked()) co_return;
    buttonController->effectScale(item, true);
    buttonController->setBlocked(true);
    co_await wait(0.3);
    goBack();
}

void ButtonAtras::goBack() {
    if (fadeController) startSequence(fadeController->goToScene(sceneName));
}

}  // namespace cz
