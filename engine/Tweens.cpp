/*
 * Moves and scales objects over time. Requests are queued in tweens_, and step() advances them,
 * writes the eased value to the object and drops those that are finished. A tween takes its start
 * value when its delay ends, not when it is queued, and at that moment finishes the running tweens
 * that write the same thing. Objects are held by plain pointer, so forget() has to be called
 * before an object with queued tweens goes away.
 */
#include "Tweens.h"

#include <algorithm>
#include <numbers>

#include "Clock.h"
#include "GameObject.h"

namespace cz {

namespace {
constexpr float kTimeEpsilon = 1e-6f;

/// Both tweens write the same thing (world and local position are one).
bool sameTarget(TweenProperty a, TweenProperty b) {
    auto position = [](TweenProperty p) { return p != TweenProperty::Scale; };
    return a == b || (position(a) && position(b));
}
}  // namespace

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float halfPi = std::numbers::pi_v<float> / 2;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::SineIn: return 1 - std::cos(t * halfPi);
        case Ease::SineOut: return std::sin(t * halfPi);
        // Slow at both ends: t = 0.25 gives about 0.146, t = 0.5 gives 0.5.
        case Ease::SineInOut: return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
    }
    return t;
}

void Tweens::moveTo(GameObject* o, Vec3 target, float duration, Ease ease, float delay) {
    add(o, TweenProperty::WorldPosition, target, duration, ease, delay);
}
void Tweens::moveLocalTo(GameObject* o, Vec3 target, float duration, Ease ease, float delay) {
    add(o, TweenProperty::LocalPosition, target, duration, ease, delay);
}
void Tweens::scaleTo(GameObject* o, Vec3 target, float duration, Ease ease, float delay) {
    add(o, TweenProperty::Scale, target, duration, ease, delay);
}

void Tweens::add(GameObject* o, TweenProperty p, Vec3 target, float duration, Ease ease, float delay) {
    if (!o) return;
    delay = std::max(delay, 0.f);
    // Without a delay it replaces at once the tweens of the property that would write in this
    // frame or the next: "set the position, then tween it" on a moving object keeps the position
    // set, which the new tween then starts from.
    if (delay <= 0)
        for (Tween& other : tweens_)
            if (!other.finished && other.object == o && sameTarget(other.property, p) && (other.started || other.delay <= 0))
                other.finished = true;
    // A tween with a delay leaves the running ones alone until it starts. A duration of zero or
    // less becomes a jump to the target.
    tweens_.push_back({o, p, {}, target, std::max(duration, 0.f), delay, 0, ease, false, clock_.frameCount(), false});
}

Vec3 Tweens::read(const GameObject& o, TweenProperty p) {
    switch (p) {
        case TweenProperty::WorldPosition: return o.worldPosition();
        case TweenProperty::LocalPosition: return o.localPosition;
        case TweenProperty::Scale: return o.localScale;
    }
    return {};
}

void Tweens::write(GameObject& o, TweenProperty p, const Vec3& v) {
    switch (p) {
        case TweenProperty::WorldPosition: o.setWorldPosition(v); break;
        case TweenProperty::LocalPosition: o.localPosition = v; break;
        case TweenProperty::Scale: o.localScale = v; break;
    }
}

void Tweens::step(float dt) {
    // Index loop: starting a tween may finish others of the same object.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.finished) continue;
        // A tween queued in frame 10 first counts time in frame 11, so it is not charged for a
        // frame that had begun before it existed.
        if (t.madeInFrame >= clock_.frameCount()) continue;
        t.elapsed += dt;
        if (!t.started) {
            if (t.elapsed + kTimeEpsilon < t.delay) continue;
            t.started = true;
            // Read only now, so the tween continues from wherever the object has got to during the
            // delay.
            t.from = read(*t.object, t.property);
            // Tweens still in their delay are kept and take over when they start. If two come due
            // in the same step, the later in the list starts from what the earlier just wrote and
            // finishes it.
            for (size_t j = 0; j < tweens_.size(); ++j) {
                Tween& other = tweens_[j];
                if (j != i && other.started && !other.finished && other.object == t.object &&
                    sameTarget(other.property, t.property))
                    other.finished = true;
            }
        }
        // Elapsed time includes the delay: with delay 0.5, duration 1 and 0.75 elapsed, run is
        // 0.25 and so is f. Time beyond the delay is thus not lost.
        const float run = t.elapsed - t.delay;
        // Testing the duration first avoids a division by zero, and the margin lets rounding end
        // the tween on its last frame.
        const float f = t.duration <= 0 || run + kTimeEpsilon >= t.duration ? 1.f : run / t.duration;
        // The last write uses the target itself, so no rounding from lerp remains.
        write(*t.object, t.property, f >= 1 ? t.to : lerp(t.from, t.to, applyEase(t.ease, f)));
        if (f >= 1) t.finished = true;
    }
    // Erased after the loop, because the indices and the reference above must hold while it runs.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.finished; }), tweens_.end());
}

void Tweens::forget(const GameObject* o) {
    for (auto& t : tweens_)
        if (t.object == o) t.finished = true;
    if (!tweens_.empty())
        tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.finished; }), tweens_.end());
}

// Null counts the tweens of all objects. Those replaced in add() stay listed until the next
// clean-up, so they are left out here.
int Tweens::count(const GameObject* o) const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [o](const Tween& t) { return !t.finished && (!o || t.object == o); }));
}

}  // namespace cz
