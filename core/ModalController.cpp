/*
 * Puts a message in the label and shows the panel by activating its object; a tap deactivates it
 * again after a short wait.
 */
#include "ModalController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "toolkit/Label.h"

namespace cz {

void ModalController::showWithMessage(const std::string& message) {
    lblModal->setText(message);
    gameObject()->setActive(true);
}

void ModalController::hideModal() { gameObject()->setActive(false); }

Sequence ModalController::clickModal(GameObject*) {
    Log::info("Click Modal");
    co_await wait(0.2);
    hideModal();
}

}  // namespace cz
