/*
 * Finds the fade controller at start and, after the guarded click's wait, has it change to
 * sceneName.
 */
#include "ButtonAtras.h"

#include "core/ClickGuard.h"
#include "core/FadeScript.h"
#include "core/SceneController.h"

namespace cz {

void ButtonAtras::start() { fadeController = findFadeController(); }

Sequence ButtonAtras::clickBtnAtras(GameObject* item) {
    return guardedClick(item, {.holdButton = true, .release = ClickGuard::Release::Never}, [this] { goBack(); });
}

void ButtonAtras::goBack() {
    // Without a fade controller the click gives only its feedback.
    if (fadeController) startSequence(fadeController->goToScene(sceneName));
}

}  // namespace cz
