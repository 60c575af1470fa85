#pragma once
// Scene objects: a tree of named, tagged objects with a transform and components.
// Drawing order is tree order (children after their parent). An object is active in the scene
// when it and all its parents are active and its top ancestor is the loaded screen's root.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Math.h"

namespace cz {

class Component;

class GameObject {
public:
    explicit GameObject(std::string name = {});
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;

    // ---- Transform (local to the parent) -------------------------------------------------------
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float rotation = 0;  // degrees about z, counter-clockwise

    Vec3 worldPosition() const;
    void setWorldPosition(const Vec3& world);
    Vec3 worldScale() const;
    float worldRotation() const;
    /// A point given in this object's local space, in world space.
    Vec2 toWorld(Vec2 local) const;

    // ---- Tree --------------------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    /// Moves `child` under this object, last; it keeps its local transform.
    GameObject* addChild(std::unique_ptr<GameObject> child);
    /// Takes this object out of its parent.
    std::unique_ptr<GameObject> detach();
    /// Moves this object under `newParent` (last child), keeping its local transform.
    void setParent(GameObject* newParent);
    /// The descendant at "A/B/C" (names of children, first match at each step), or null.
    GameObject* find(std::string_view path) const;
    /// True when `other` is this object or one of its descendants.
    bool contains(const GameObject* other) const;
    /// "A/B/C" from the screen root (for messages).
    std::string path() const;

    // ---- Activity ----------------------------------------------------------------------------
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    /// Shows or hides the object; components get onEnable / onDisable as their activity changes.
    void setActive(bool active);

    // ---- Components --------------------------------------------------------------------------
    template <typename T, typename... Args>
    T* addComponent(Args&&... args) {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* addComponent(std::unique_ptr<Component> component);
    template <typename T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // ---- Life --------------------------------------------------------------------------------
    /// A deep copy of this object, its subtree and its components (their described fields);
    /// references to objects inside this subtree point to the copies, others stay. The copy is
    /// outside the scene until added to it.
    std::unique_ptr<GameObject> clone() const;
    /// Destroys the object and its subtree at the end of the frame.
    void destroy();
    bool destroyPending() const { return destroyPending_; }

    /// Marks this object as the root of the loaded screen (done by the engine).
    void setSceneRoot(bool isRoot) { sceneRoot_ = isRoot; }
    bool isSceneRoot() const { return sceneRoot_; }

    /// Calls onEnable or onDisable on the subtree's components whose activity changed.
    void refreshActivity();

private:
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool sceneRoot_ = false;
    bool destroyPending_ = false;
};

/// Calls `f` on `root` and every descendant, in tree order.
template <typename F>
void forEachInTree(GameObject* root, F&& f) {
    f(root);
    for (size_t i = 0; i < root->children().size(); ++i) forEachInTree(root->children()[i].get(), f);
}

}  // namespace cz
