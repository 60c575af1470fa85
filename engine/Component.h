#pragma once
// Components: behaviour attached to a scene object.
//
// Hooks and their order (the only place this is written down):
//   onEnable       each time the component's object becomes active in the scene (and at load).
//   onSceneLoaded  after a screen change, on every active component of the new screen, after all
//                  its onEnable calls and before its start calls. Not called for the first screen.
//   start          once, before the component's first update: for a freshly loaded screen, all
//                  starts run in tree order right after the load; for objects activated later, at
//                  the beginning of the next frame.
//   update         every frame while the object is active in the scene.
//   onDisable      each time the object stops being active in the scene (deactivated, moved out
//                  of the scene or destroyed). Its sequences end at the same moment.
//   onDestroy      once, when the object is destroyed (after onDisable).
// A frame runs: input, pending starts, every update in tree order, the sequences whose wait is
// over, tweens, deferred destruction and screen loads, then drawing.

#include <memory>
#include <optional>
#include <string>

#include "Math.h"
#include "Sequence.h"

namespace cz {

class GameObject;
class Renderer;
struct AssetsInUse;
struct TypeInfo;

/// Keys a person presses: a desktop's keyboard, a phone's Back key.
enum class Key { Left, Right, Up, Down, Escape, Back, Enter, F11, Space };

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // ---- Hooks (see the order above) ---------------------------------------------------------
    virtual void onEnable() {}
    virtual void onSceneLoaded() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// True while update() changes something every frame (a fade, a glide, a playing song): a
    /// real-time loop then keeps running frames instead of waiting for input.
    virtual bool animating() const { return false; }

    // ---- Drawing and input (toolkit widgets override these) ----------------------------------
    /// Draws this component in world coordinates.
    virtual void draw(Renderer&) const {}
    /// Clip rectangle (world) applied to the object's children while they draw and take taps.
    virtual std::optional<Rect> clipRect() const { return std::nullopt; }
    /// True when the point (world) lies on this component for input.
    virtual bool hitTest(Vec2) const { return false; }
    /// True for a component that receives taps; false for one that only blocks what lies below.
    virtual bool takesPointer() const { return false; }
    /// True for a component that scrolls when a press on it or on its descendants is dragged.
    virtual bool takesDrag() const { return false; }
    virtual void pointerDown(Vec2) {}
    /// Release; `over` is true when the pointer is still on the component (a click).
    virtual void pointerUp(Vec2, bool /*over*/) {}
    /// The press became a drag of an ancestor: release without a click.
    virtual void pointerCancel() {}
    virtual void dragBegin(Vec2) {}
    virtual void dragMove(Vec2 /*position*/, Vec2 /*delta*/) {}
    virtual void dragEnd(Vec2) {}
    /// A mouse-wheel turn over it (steps > 0: towards the top). For scrollables.
    virtual void wheel(float /*steps*/) {}
    /// A key press; return true to take it (the topmost active component that does, gets it).
    virtual bool keyDown(Key) { return false; }

    // ---- Assets ------------------------------------------------------------------------------
    /// Adds the pictures and clips this component holds (the rest are freed at a screen change).
    virtual void collectAssets(AssetsInUse&) const {}

    // ---- Sequences ---------------------------------------------------------------------------
    /// Starts a timed sequence owned by this component; its first step runs now.
    void startSequence(Sequence sequence);
    /// Ends every sequence of this component.
    void stopSequences();
    /// Number of this component's live sequences.
    int sequenceCount() const;

    // ---- Identity ----------------------------------------------------------------------------
    GameObject* gameObject() const { return object_; }
    /// The registered type (name, fields, handlers), or null for an unregistered type.
    const TypeInfo* typeInfo() const { return type_; }
    /// Another component of the same object, or null.
    template <typename T>
    T* getComponent() const;
    /// Expires when this component is destroyed (class-level events watch it).
    std::weak_ptr<const void> lifetime() const { return life_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class TypeRegistry;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabledNotified_ = false;  // onEnable delivered, onDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    std::shared_ptr<const void> life_ = std::make_shared<char>(0);
};

}  // namespace cz

#include "GameObject.h"

template <typename T>
T* cz::Component::getComponent() const {
    return object_ ? object_->getComponent<T>() : nullptr;
}
