/*
 * Turns drags, wheel steps and a held scroll bar into one clamped position, and shifts the content
 * object up by it. A drag's last step becomes a velocity on release, which update() lets glide and
 * fade. Each update() measures first, because the scroll range depends on the content length, and
 * sets the bar last, once the position is final.
 */
#include "ScrollArea.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "toolkit/Label.h"

namespace cz {

namespace {
constexpr float kMomentumDecayPerSecond = 4.f;
}

void ScrollArea::start() {
    // The unscrolled y is read once, before apply() first moves the content; setScrollPosition()
    // may run before start(), and a second reading would then include the scroll.
    if (content && !anchored_) {
        contentTop_ = content->localPosition.y;
        anchored_ = true;
    }
    measure();
    apply();
}

float ScrollArea::maxScroll() const { return std::max(0.f, contentLength - height); }

void ScrollArea::setScrollPosition(float position) {
    if (content && !anchored_) {
        contentTop_ = content->localPosition.y;
        anchored_ = true;
    }
    position_ = std::clamp(position, 0.f, maxScroll());
    velocity_ = 0;
    apply();
}

void ScrollArea::wheel(float steps) {
    velocity_ = 0;
    position_ = std::clamp(position_ - steps * kWheelStep, 0.f, maxScroll());
    apply();
    changed(gameObject());
}

void ScrollArea::apply() {
    if (content) content->localPosition.y = contentTop_ + position_;
}

void ScrollArea::measure() {
    if (!measureContent || !content) return;
    // The content's extent below the viewport's top edge, from the labels it holds.
    const float viewportTop = gameObject()->worldPosition().y + height / 2 * gameObject()->worldScale().y;
    float lowest = viewportTop;
    forEachInTree(content, [&](GameObject* o) {
        if (!o->activeSelf()) return;
        if (auto* label = o->getComponent<Label>()) {
            const Rect b = label->estimatedBounds();
            lowest = std::min(lowest, b.y);
        }
    });
    const float scale = std::max(0.0001f, std::fabs(gameObject()->worldScale().y));
    // The content already sits position_ higher, so that is added back: top 150, lowest label
    // -400, position 100 and scale 1 give 550 + 100 + 24 = 674.
    contentLength = (viewportTop - lowest) / scale + position_ + 24;  // a little air below the end
}

void ScrollArea::update() {
    measure();
    if (velocity_ != 0) {
        const float dt = Engine::current()->clock().frameTime();
        position_ += velocity_ * dt;
        // Exponential decay makes the fading independent of the frame rate.
        velocity_ *= std::exp(-kMomentumDecayPerSecond * dt);
        if (std::fabs(velocity_) < 5 || position_ <= 0 || position_ >= maxScroll()) velocity_ = 0;
    }
    if (scrollBar && scrollBar->held()) {
        // Value 1 is the top, so 0.25 with a range of 400 gives position 300.
        position_ = (1 - scrollBar->value()) * maxScroll();
        velocity_ = 0;
    }
    position_ = std::clamp(position_, 0.f, maxScroll());
    apply();
    if (scrollBar && !scrollBar->held()) scrollBar->setValue(maxScroll() > 0 ? 1 - position_ / maxScroll() : 1);
}

std::optional<Rect> ScrollArea::clipRect() const {
    const Vec3 p = gameObject()->worldPosition();
    const Vec3 s = gameObject()->worldScale();
    const float w = width * std::fabs(s.x), h = height * std::fabs(s.y);
    return Rect{p.x - w / 2, p.y - h / 2, w, h};
}

bool ScrollArea::hitTest(Vec2 p) const { return clipRect()->contains(p.x, p.y); }

void ScrollArea::dragMove(Vec2, Vec2 delta) {
    position_ = std::clamp(position_ + delta.y, 0.f, maxScroll());
    lastDelta_ = delta.y;
    apply();
    changed(gameObject());
}

void ScrollArea::dragEnd(Vec2) {
    const float dt = std::max(0.001f, Engine::current()->clock().frameTime());
    // A last step of 10 in a 1/60 second frame gives 600 per second; the floor on dt prevents
    // division by zero.
    velocity_ = lastDelta_ / dt;
    lastDelta_ = 0;
}

}  // namespace cz
