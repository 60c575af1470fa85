#pragma once
// A button: the UI item that raises down on a press, up on the release and click when the
// release is still over it. Its events are bound to handlers in the screen data; each handler
// receives the button's object. A press that turns into a drag of a scroll area is released
// without a click.

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class Button : public Component {
public:
    float width = 100;   // tap area, design pixels, centred on the object
    float height = 100;
    Handler click;
    Handler down;
    Handler up;

    bool pressed() const { return pressed_; }

    bool hitTest(Vec2 p) const override;
    bool takesPointer() const override { return true; }
    void pointerDown(Vec2) override;
    void pointerUp(Vec2, bool over) override;
    void pointerCancel() override;
    void onDisable() override { pressed_ = false; }

    static void describe(Describer<Button>& d) {
        d.field("width", &Button::width).positive();
        d.field("height", &Button::height).positive();
        d.field("click", &Button::click);
        d.field("down", &Button::down);
        d.field("up", &Button::up);
    }

private:
    bool pressed_ = false;
};

}  // namespace cz
