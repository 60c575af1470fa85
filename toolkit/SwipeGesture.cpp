#include "SwipeGesture.h"

#include <cmath>

#include "engine/GameObject.h"

namespace cz {

bool SwipeGesture::hitTest(Vec2 p) const {
    const Vec3 at = gameObject()->worldPosition();
    const Vec3 s = gameObject()->worldScale();
    const float w = width * std::fabs(s.x), h = height * std::fabs(s.y);
    return Rect{at.x - w / 2, at.y - h / 2, w, h}.contains(p.x, p.y);
}

void SwipeGesture::dragBegin(Vec2 at) {
    from_ = at;
    tracking_ = true;
}

void SwipeGesture::dragEnd(Vec2 at) {
    if (!tracking_) return;
    tracking_ = false;
    const float dx = at.x - from_.x, dy = at.y - from_.y;
    // Sideways enough to read as a page turn, not a scroll or a wobble of the finger.
    if (std::fabs(dx) < minDistance || std::fabs(dx) < 2 * std::fabs(dy)) return;
    const Handler& handler = dx < 0 ? left : right;
    if (handler) handler(gameObject());
}

}  // namespace cz
