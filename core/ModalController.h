#pragma once
// The message box: a panel with one label, hidden until a screen shows a message; a tap closes it.

#include <string>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "toolkit/Label.h"

namespace cz {

class ModalController : public Component {
public:
    Label* lblModal = nullptr;

    void showWithMessage(const std::string& message);
    Sequence clickModal(GameObject* item);

    static void describe(Describer<ModalController>& d) {
        d.field("lblModal", &ModalController::lblModal).required();
        d.handler("clickModal", &ModalController::clickModal);
    }

private:
    void hideModal();
};

}  // namespace cz
