/*
 * Tests points against a button's tap area and turns pointer calls into its down, up and click
 * events. pressed_ ties a press to its end: while it is false, a release or a cancel raises
 * nothing.
 */
#include "Button.h"

#include <cmath>

#include "engine/GameObject.h"

namespace cz {

bool Button::hitTest(Vec2 p) const {
    const Vec3 c = gameObject()->worldPosition();
    const Vec3 s = gameObject()->worldScale();
    // A button shrinking in its press pulse keeps its full tap area.
    const float w = width * std::max(std::fabs(s.x), 0.95f) / 2, h = height * std::max(std::fabs(s.y), 0.95f) / 2;
    return std::fabs(p.x - c.x) <= w && std::fabs(p.y - c.y) <= h;
}

void Button::pointerDown(Vec2) {
    pressed_ = true;
    down(gameObject());
}

void Button::pointerUp(Vec2, bool over) {
    if (!pressed_) return;
    // Cleared before the handlers run, so a handler that reads pressed() already sees the button
    // as released.
    pressed_ = false;
    GameObject* item = gameObject();
    up(item);
    if (over) click(item);
}

void Button::pointerCancel() {
    if (!pressed_) return;
    pressed_ = false;
    up(gameObject());
}

}  // namespace cz
