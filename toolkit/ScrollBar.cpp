/*
 * Keeps a value from 0 to 1 and the thumb's place in step: moveTo() turns pointer positions into
 * values, and setValue() clamps them and places the thumb. held_ spans an interaction, so press
 * and release are each raised once for it.
 */
#include "ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace cz {

void ScrollBar::setValue(float v) {
    value_ = std::clamp(v, 0.f, 1.f);
    placeThumb();
}

void ScrollBar::placeThumb() {
    // A thumb that is not this object's child stays put; value_ is already stored, so start() can
    // place it later.
    if (!thumb || thumb->parent() != gameObject()) return;
    const float length = horizontal() ? width : height;
    const float offset = (value_ - 0.5f) * length;
    if (horizontal()) thumb->localPosition.x = offset;
    else thumb->localPosition.y = offset;
}

bool ScrollBar::hitTest(Vec2 p) const {
    const Vec3 c = gameObject()->worldPosition();
    const Vec3 s = gameObject()->worldScale();
    // A thin bar gets a taller tap area for small fingers.
    const float w = std::max(width, 88.f) * std::fabs(s.x) / 2, h = std::max(height, 88.f) * std::fabs(s.y) / 2;
    return std::fabs(p.x - c.x) <= w && std::fabs(p.y - c.y) <= h;
}

void ScrollBar::moveTo(Vec2 p) {
    const Vec3 c = gameObject()->worldPosition();
    const Vec3 s = gameObject()->worldScale();
    const float length = (horizontal() ? width * s.x : height * s.y);
    if (length == 0) return;
    const float along = horizontal() ? p.x - c.x : p.y - c.y;
    // Inverts placeThumb(): 90 along a length of 300 gives 0.3 + 0.5 = 0.8.
    setValue(along / length + 0.5f);
    changed(gameObject());
}

void ScrollBar::pointerDown(Vec2 p) {
    held_ = true;
    press(gameObject());
    moveTo(p);
}

void ScrollBar::dragMove(Vec2 p, Vec2) {
    if (!held_) {
        held_ = true;
        press(gameObject());
    }
    moveTo(p);
}

void ScrollBar::finish() {
    // pointerUp() and dragEnd() both end here, and the second must not raise release again.
    if (!held_) return;
    held_ = false;
    release(gameObject());
}

}  // namespace cz
