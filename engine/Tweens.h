#pragma once
// Tweens: move (world or local) and scale an object to a target over a duration, with a delay
// and an easing curve. A tween takes its start value when its delay ends, and then replaces any
// running tween of the same property on the same object; one without a delay replaces them as
// it is made, so a value set just before it (a jump, then a slide) is where it starts, and the
// replaced tween writes nothing more. A tween made during a frame first advances in the next
// frame, so it ends `delay + duration` seconds after it was made.

#include <cstdint>
#include <vector>

#include "Math.h"

namespace cz {

class GameObject;

enum class Ease { Linear, SineIn, SineOut, SineInOut };
enum class TweenProperty { WorldPosition, LocalPosition, Scale };

/// The eased fraction for a linear fraction t in 0..1.
float applyEase(Ease ease, float t);

class Clock;

class Tweens {
public:
    explicit Tweens(const Clock& clock) : clock_(clock) {}

    /// Moves `object` to `target` in world coordinates over `duration` seconds.
    void moveTo(GameObject* object, Vec3 target, float duration, Ease ease, float delay = 0);
    /// Moves `object` to `target` in its parent's coordinates.
    void moveLocalTo(GameObject* object, Vec3 target, float duration, Ease ease, float delay = 0);
    /// Scales `object` to `target` (local scale).
    void scaleTo(GameObject* object, Vec3 target, float duration, Ease ease, float delay = 0);

    /// Advances every tween by one frame.
    void step(float frameSeconds);
    /// Drops the tweens of `object` (it is being destroyed).
    void forget(const GameObject* object);
    /// Number of tweens, started or waiting, of `object` (all when null).
    int count(const GameObject* object = nullptr) const;
    void clear() { tweens_.clear(); }

private:
    struct Tween {
        GameObject* object;
        TweenProperty property;
        Vec3 from, to;
        float duration, delay, elapsed;
        Ease ease;
        bool started;
        uint64_t madeInFrame;  // first advanced in the frame after this one
        bool finished;
    };
    void add(GameObject* object, TweenProperty property, Vec3 target, float duration, Ease ease, float delay);
    static Vec3 read(const GameObject& o, TweenProperty p);
    static void write(GameObject& o, TweenProperty p, const Vec3& v);

    const Clock& clock_;
    std::vector<Tween> tweens_;
};

}  // namespace cz
