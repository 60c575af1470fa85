#pragma once
// The back button: on a button object that also carries ButtonUIScript. Its click pulses the
// button, waits 0.3 s and changes to `sceneName` (set in the screen data).

#include <string>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class FadeScript;

class ButtonAtras : public Component {
public:
    std::string sceneName;

    void start() override;
    Sequence clickBtnAtras(GameObject* item);
    void goBack();
    void down(GameObject*) {}
    void up(GameObject*) {}

    static void describe(Describer<ButtonAtras>& d) {
        d.field("sceneName", &ButtonAtras::sceneName).required().screen();
        d.handler("clickBtnAtras", &ButtonAtras::clickBtnAtras);
        d.handler("down", &ButtonAtras::down);
        d.handler("up", &ButtonAtras::up);
    }

private:
    FadeScript* fadeController = nullptr;
};

}  // namespace cz
