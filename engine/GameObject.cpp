/*
 * Works out world transforms through the parent chain, edits an owning tree and keeps components'
 * enabled state in step with it. Nothing is cached: world values and activity are read through
 * parent_ on each call. addChild, detach and setActive end in refreshActivity, which compares
 * activeInHierarchy with each component's enabledNotified_ flag and calls the hooks where the two
 * differ. clone copies the whole subtree first and redirects its inner references afterwards.
 * Starts and destructions are queued on the current Engine, if there is one.
 */
#include "GameObject.h"

#include <cassert>
#include <cmath>
#include <map>
#include <numbers>

#include "Component.h"
#include "Engine.h"
#include "TypeRegistry.h"

namespace cz {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Children first, then this object's components (destroyed in reverse order of addition).
    children_.clear();
    while (!components_.empty()) components_.pop_back();
    if (Engine* e = Engine::current()) e->forget(this);
}

// ---- Transform ---------------------------------------------------------------------------------

static Vec2 rotate(Vec2 v, float degrees) {
    // Returns the input untouched, so unrotated objects pick up no rounding from cos and sin.
    if (degrees == 0) return v;
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Scales, then rotates, then moves. With position (100, 50), scale 2 and rotation 90, local (10,
// 0) becomes (20, 0), then (0, 20), then (100, 70).
Vec2 GameObject::toWorld(Vec2 local) const {
    const Vec3 s = worldScale();
    const Vec3 p = worldPosition();
    const Vec2 r = rotate({local.x * s.x, local.y * s.y}, worldRotation());
    return {p.x + r.x, p.y + r.y};
}

Vec3 GameObject::worldPosition() const {
    if (!parent_) return localPosition;
    const Vec2 p = parent_->toWorld({localPosition.x, localPosition.y});
    // The rotation is about z, so z is only scaled and offset.
    return {p.x, p.y, parent_->worldPosition().z + localPosition.z * parent_->worldScale().z};
}

void GameObject::setWorldPosition(const Vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Undoes toWorld in reverse order: subtract, rotate back, divide. Under a parent at (100, 50)
    // with scale 2 and rotation 90, world (100, 70) becomes (0, 20), then (20, 0), then (10, 0).
    const Vec3 pp = parent_->worldPosition();
    const Vec3 ps = parent_->worldScale();
    const Vec2 r = rotate({world.x - pp.x, world.y - pp.y}, -parent_->worldRotation());
    // Where the parent's scale is 0, every local value lands on the same world coordinate, so 0 is
    // stored instead of dividing.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0 : a / b; };
    localPosition = {safeDiv(r.x, ps.x), safeDiv(r.y, ps.y), safeDiv(world.z - pp.z, ps.z)};
}

Vec3 GameObject::worldScale() const {
    if (!parent_) return localScale;
    const Vec3 p = parent_->worldScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

// The sum is not wrapped: 300 under a parent at 90 gives 390.
float GameObject::worldRotation() const { return parent_ ? parent_->worldRotation() + rotation : rotation; }

// ---- Tree --------------------------------------------------------------------------------------

GameObject* GameObject::addChild(std::unique_ptr<GameObject> child) {
    assert(child && !child->parent_ && "addChild takes a detached object");
    child->parent_ = this;
    GameObject* raw = child.get();
    children_.push_back(std::move(child));
    // Must follow the link to the parent, because activity is read through parent_.
    raw->refreshActivity();
    return raw;
}

std::unique_ptr<GameObject> GameObject::detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Ownership moves out before the erase; erasing the slot first would delete this
            // object.
            std::unique_ptr<GameObject> self = std::move(*it);
            siblings.erase(it);
            parent_ = nullptr;
            // With parent_ cleared, the walk up no longer reaches the parent's scene root, so
            // enabled components get onDisable here.
            refreshActivity();
            return self;
        }
    }
    return nullptr;
}

void GameObject::setParent(GameObject* newParent) {
    // contains is also true for this object itself, so the test keeps the tree free of cycles. An
    // object without a parent stays where it is, since detach returns null for it.
    if (newParent == parent_ || !newParent || contains(newParent)) return;
    std::unique_ptr<GameObject> self = detach();
    if (self) newParent->addChild(std::move(self));
}

// An empty path gives this object. There is no backtracking: with two children named "A", "A/B"
// looks only in the first.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_) {
            if (c->name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::contains(const GameObject* other) const {
    for (const GameObject* o = other; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

std::string GameObject::path() const {
    // The top object's name is left out whether or not it is marked as scene root yet: Button in
    // Panel under the root gives "Panel/Button".
    if (!parent_ || parent_->sceneRoot_ || !parent_->parent_) return name;
    return parent_->path() + "/" + name;
}

// ---- Activity ----------------------------------------------------------------------------------

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->active_) return false;
        if (o->sceneRoot_) return true;
    }
    // A tree that hangs under no scene root is inactive even with all its flags on, so it can be
    // built without hooks firing.
    return false;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    refreshActivity();
}

void GameObject::refreshActivity() {
    Engine* engine = Engine::current();
    // Collect first: hooks may change the tree.
    std::vector<Component*> list;
    forEachInTree(this, [&](GameObject* o) {
        for (auto& c : o->components_) list.push_back(c.get());
    });
    for (Component* c : list) {
        // Read afresh for each component, since an earlier hook may have changed the tree.
        const bool active = c->object_->activeInHierarchy();
        if (active && !c->enabledNotified_) {
            // Set before the hook, so a refresh started inside onEnable does not call it a second
            // time.
            c->enabledNotified_ = true;
            c->onEnable();
            if (!c->started_ && engine) engine->queueStart(c);
        } else if (!active && c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->stopSequences();
            c->onDisable();
        }
    }
}

// ---- Components --------------------------------------------------------------------------------

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->object_ = this;
    TypeRegistry::adopt(*raw);
    // Stored before onEnable, so the hook can already find this component on its object.
    components_.push_back(std::move(component));
    if (activeInHierarchy()) {
        raw->enabledNotified_ = true;
        raw->onEnable();
        if (Engine* e = Engine::current()) e->queueStart(raw);
    }
    return raw;
}

// ---- Life --------------------------------------------------------------------------------------

namespace {

struct CloneMaps {
    std::map<const GameObject*, GameObject*> objects;
    std::map<const Component*, Component*> components;
};

std::unique_ptr<GameObject> copyTree(const GameObject& src, CloneMaps& maps) {
    auto o = std::make_unique<GameObject>(src.name);
    o->tag = src.tag;
    o->localPosition = src.localPosition;
    o->localScale = src.localScale;
    o->rotation = src.rotation;
    o->setActive(src.activeSelf());
    maps.objects[&src] = o.get();
    for (auto& c : src.components()) {
        const TypeInfo* t = c->typeInfo();
        assert(t && "only registered components can be cloned");
        if (!t) continue;
        std::unique_ptr<Component> copy = t->make();
        Component* raw = copy.get();
        maps.components[c.get()] = raw;
        // References are copied as they are and still point into the source until remap runs.
        for (auto& f : t->fields) f.set(*raw, f.get(*c));
        o->addComponent(std::move(copy));
    }
    for (auto& child : src.children()) o->addChild(copyTree(*child, maps));
    return o;
}

void remap(GameObject& clone, const CloneMaps& maps) {
    forEachInTree(&clone, [&](GameObject* o) {
        for (auto& c : o->components()) {
            for (auto& f : c->typeInfo()->fields) {
                FieldValue v = f.get(*c);
                if (auto* obj = std::get_if<GameObject*>(&v)) {
                    // Null and objects outside the cloned subtree are not in the map, so those
                    // fields keep their value.
                    auto it = maps.objects.find(*obj);
                    if (it != maps.objects.end()) f.set(*c, it->second);
                } else if (auto* comp = std::get_if<Component*>(&v)) {
                    auto it = maps.components.find(*comp);
                    if (it != maps.components.end()) f.set(*c, it->second);
                } else if (auto* h = std::get_if<Handler>(&v)) {
                    auto it = maps.components.find(h->target);
                    if (it != maps.components.end()) f.set(*c, Handler{it->second, h->info});
                }
            }
        }
    });
}

}  // namespace

std::unique_ptr<GameObject> GameObject::clone() const {
    CloneMaps maps;
    auto copy = copyTree(*this, maps);
    // A second pass is needed because a field may refer to an object that is copied after its
    // holder.
    remap(*copy, maps);
    return copy;
}

void GameObject::destroy() {
    // A repeated call is ignored, so the object is queued once.
    if (destroyPending_) return;
    destroyPending_ = true;
    if (Engine* e = Engine::current()) e->queueDestroy(this);
}

}  // namespace cz
