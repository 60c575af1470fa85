/*
 * Builds a screen's object tree from its JSON file, installs it as the one loaded tree, and drives
 * it frame by frame. Input, new screens requested inside a frame and object destruction are queued
 * first and handled at fixed points of a frame, so component callbacks run over a tree that these
 * requests do not change under them. A frame goes through input, starts, updates, sequences,
 * tweens, deferred work and then drawing. Drawing and hit testing walk the same tree: what is
 * drawn last is asked first for a press or a key.
 */
#include "Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Component.h"
#include "Log.h"
#include "SceneLoader.h"

namespace cz {

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineDevices devices) : devices_(devices) {
    CZ_MAIN_THREAD_GUARD();
    assert(!current_ && "only one engine at a time");
    assert(devices_.assets && "the engine needs an asset source");
    current_ = this;
    assets_ = std::make_unique<Assets>(*devices_.assets, devices_.renderer, devices_.audio);
}

// The tree goes first, while current_ and assets_ still stand, because onDisable and onDestroy run
// here and may use the engine.
Engine::~Engine() {
    CZ_MAIN_THREAD_GUARD();
    destroyTree(std::move(root_));
    assets_.reset();
    current_ = nullptr;
}

// ---- Screens -----------------------------------------------------------------------------------

std::string Engine::readScene(const std::string& name, std::string& text) {
    const std::string file = "scenes/" + name + ".json";
    auto bytes = devices_.assets->read(file);
    if (!bytes) return file + ": the screen file is missing (screens live in assets/scenes/<Name>.json)";
    text.assign(bytes->begin(), bytes->end());
    return "";
}

namespace {
/// Widget files come from the packaged "widgets/" folder.
auto widgetsOf(AssetSource& assets) {
    // The lambda holds the asset source by reference, so the source must outlive the load options
    // that carry it.
    return [&assets](const std::string& widget) -> std::optional<std::string> {
        auto bytes = assets.read("widgets/" + widget + ".json");
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    };
}
}  // namespace

SceneLoadResult Engine::buildScene(const std::string& text, const std::string& name) {
    SceneLoadOptions options;
    options.sceneNames = sceneNames;
    options.readWidget = widgetsOf(*devices_.assets);
    const std::string file = "scenes/" + name + ".json";
    SceneLoadResult result = SceneLoader::build(text, file, options);
    // The rule sees only a tree that was built. Dropping the root on a broken rule makes it look
    // like any other failed build, since callers test result.root or the error.
    if (result.root && sceneRule) {
        if (std::string broken = sceneRule(*result.root); !broken.empty()) {
            result.root.reset();
            result.error = file + ": " + broken;
        }
    }
    return result;
}

// Leaves options.sceneNames empty, so fields that name a screen are not checked here, and build
// errors become an empty list.
std::vector<std::string> Engine::picturesOfScene(AssetSource& assets, const std::string& name) {
    auto text = assets.read("scenes/" + name + ".json");
    if (!text) return {};
    SceneLoadOptions options;
    options.readWidget = widgetsOf(assets);
    SceneLoadResult result = SceneLoader::build(std::string(text->begin(), text->end()), name, options);
    if (!result.root) return {};
    AssetsInUse inUse;
    forEachInTree(result.root.get(), [&](GameObject* o) {
        for (auto& c : o->components()) c->collectAssets(inUse);
    });
    return {inUse.sprites.begin(), inUse.sprites.end()};
}

// The built tree is dropped with the result, so the loaded screen stays as it is.
std::string Engine::checkScene(const std::string& name) {
    CZ_MAIN_THREAD_GUARD();
    std::string text;
    if (std::string error = readScene(name, text); !error.empty()) return error;
    return buildScene(text, name).error;
}

std::string Engine::loadFirstScene(const std::string& name) {
    CZ_MAIN_THREAD_GUARD();
    std::string text;
    if (std::string error = readScene(name, text); !error.empty()) return error;
    return loadSceneFromText(text, name, false);
}

std::string Engine::loadSceneFromText(const std::string& text, const std::string& name, bool asSceneChange) {
    CZ_MAIN_THREAD_GUARD();
    // The new tree is complete before installScene touches the old one; on an error the loaded
    // screen stays in place.
    SceneLoadResult result = buildScene(text, name);
    if (!result.root) return result.error;
    installScene(std::move(result.root), name, asSceneChange);
    return "";
}

void Engine::loadScene(const std::string& name) {
    CZ_MAIN_THREAD_GUARD();
    // Inside a frame only the name is kept, and runDeferred loads it after the updates. A second
    // request in the same frame replaces the first: after loadScene("A") and loadScene("B"), only
    // B is loaded.
    if (inFrame_) {
        pendingScene_ = name;
        return;
    }
    std::string text;
    std::string error = readScene(name, text);
    if (error.empty()) error = loadSceneFromText(text, name, true);
    if (!error.empty()) {
        Log::error(error);
        if (onSceneError) onSceneError(error);
    }
}

GameObject* Engine::find(const std::string& path) const { return root_ ? root_->find(path) : nullptr; }

// The components are collected before any callback, so a callback that changes the tree does not
// disturb the walk. Every onDisable of the subtree comes before the first onDestroy, which lets
// onDestroy count on all its neighbours being disabled.
void Engine::retire(GameObject* root) {
    std::vector<Component*> list;
    forEachInTree(root, [&](GameObject* o) {
        for (auto& c : o->components()) list.push_back(c.get());
    });
    for (Component* c : list) {
        c->stopSequences();
        // Only a component that was told it is enabled gets onDisable; clearing the flag before
        // the call keeps it from being told twice.
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->onDisable();
        }
    }
    for (Component* c : list) c->onDestroy();
}

void Engine::destroyTree(std::unique_ptr<GameObject> root) {
    if (!root) return;
    retire(root.get());
    root.reset();
}

void Engine::installScene(std::unique_ptr<GameObject> root, const std::string& name, bool asSceneChange) {
    // root_ is already null while the old screen's callbacks run, so find() returns null there
    // rather than an object that is going away.
    std::unique_ptr<GameObject> old = std::move(root_);
    destroyTree(std::move(old));
    // Cleared after the old tree is gone, so that whatever its callbacks queued does not reach
    // into the new screen. The press is dropped too: a finger still down does not click in the new
    // screen.
    tweens_.clear();
    pendingStarts_.clear();
    pendingDestroy_.clear();
    pressed_ = dragReceiver_ = nullptr;
    dragging_ = false;

    // root_ and the name are set before refreshActivity, so onEnable can already find objects of
    // the new screen. The order for a component is onEnable, onSceneLoaded, then start.
    root_ = std::move(root);
    sceneName_ = name;
    root_->setSceneRoot(true);
    root_->refreshActivity();  // onEnable in tree order; queues the starts
    if (asSceneChange) {
        std::vector<Component*> list;
        forEachInTree(root_.get(), [&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            for (auto& c : o->components()) list.push_back(c.get());
        });
        for (Component* c : list) c->onSceneLoaded();
    }
    runPendingStarts();
    // Released only once the new screen stands, so a picture that both screens hold is not freed
    // and decoded again.
    releaseUnusedAssets();
}

void Engine::releaseUnusedAssets() {
    // There is no check for activity: what a hidden panel holds counts as in use, so it is ready
    // when the panel opens.
    AssetsInUse inUse;
    forEachInTree(root_.get(), [&](GameObject* o) {
        for (auto& c : o->components()) c->collectAssets(inUse);
    });
    assets_->releaseUnused(inUse);
}

// ---- Frames ------------------------------------------------------------------------------------

void Engine::queueStart(Component* c) {
    // The two flags keep a component in the queue once at most, and start() from running again
    // after a later reactivation.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.push_back(c);
}

void Engine::queueDestroy(GameObject* o) { pendingDestroy_.push_back(o); }

void Engine::forget(const GameObject* o) {
    tweens_.forget(o);
    std::erase(pendingDestroy_, o);
}

// Clears the engine's own pointers to the component: its sequences, its queued start and its part
// in a press. This is why handlePointer tests pressed_ and dragReceiver_ again at each event.
void Engine::forget(const Component* c) {
    scheduler_.stopAll(c);
    std::erase(pendingStarts_, c);
    if (pressed_ == c) pressed_ = nullptr;
    if (dragReceiver_ == c) dragReceiver_ = nullptr;
}

void Engine::runPendingStarts() {
    // Index loop: a start may activate objects and queue more starts.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        // Cleared before the activity check, so a component found inactive here can be queued
        // again when it is next activated.
        c->startQueued_ = false;
        if (c->started_ || !c->gameObject()->activeInHierarchy()) continue;
        c->started_ = true;
        c->start();
    }
    pendingStarts_.clear();
}

void Engine::runUpdates() {
    if (!root_) return;
    // The raw pointers stay valid through the loop because queueDestroy and, inside a frame,
    // loadScene both wait for runDeferred.
    std::vector<Component*> list;
    forEachInTree(root_.get(), [&](GameObject* o) {
        for (auto& c : o->components()) list.push_back(c.get());
    });
    for (Component* c : list) {
        // A component deactivated by an earlier update this frame is skipped.
        if (c->started_ && c->enabledNotified_) c->update();
    }
}

void Engine::runDeferred() {
    // Each object leaves the queue before its callbacks run, and the loop tests the queue anew, so
    // objects queued by onDisable or onDestroy go in the same pass.
    while (!pendingDestroy_.empty()) {
        GameObject* o = pendingDestroy_.front();
        pendingDestroy_.erase(pendingDestroy_.begin());
        retire(o);
        if (o == root_.get()) {
            root_.reset();
        } else {
            // Takes ownership from the parent; the object is destroyed at the end of this block.
            std::unique_ptr<GameObject> gone = o->detach();
        }
    }
    if (!pendingScene_.empty()) {
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        // With the flag still set, loadScene would only store the name again instead of loading.
        inFrame_ = false;
        loadScene(name);
        inFrame_ = true;
    }
}

void Engine::frame(double frameSeconds) {
    CZ_MAIN_THREAD_GUARD();
    inFrame_ = true;
    clock_.advance(frameSeconds);
    if (devices_.audio) devices_.audio->advance(frameSeconds);
    std::vector<PointerEvent> events;
    // Swapping the queue out means that events queued by a handler wait for the next frame instead
    // of growing the vector being walked. Keys and wheel turns are handled the same way.
    events.swap(pointerQueue_);
    for (const PointerEvent& e : events) handlePointer(e);
    std::vector<Key> keys;
    keys.swap(keyQueue_);
    for (Key k : keys) handleKey(k);
    std::vector<std::pair<Vec2, float>> wheels;
    wheels.swap(wheelQueue_);
    for (auto& [at, steps] : wheels) handleWheel(at, steps);
    runPendingStarts();
    runUpdates();
    scheduler_.step();
    tweens_.step(clock_.frameTime());
    // Runs before drawing, so a destroyed object is not seen in this frame's picture and a new
    // screen already is.
    runDeferred();
    inFrame_ = false;
    if (drawEachFrame) draw();
}

double Engine::secondsUntilDue() const {
    CZ_MAIN_THREAD_GUARD();
    // Anything queued needs a frame at once. Otherwise one active, started and enabled component
    // that animates is enough for 0, and failing that the scheduler's earliest wait decides.
    if (!pointerQueue_.empty() || !keyQueue_.empty() || !wheelQueue_.empty() || !pendingStarts_.empty() ||
        !pendingDestroy_.empty() || !pendingScene_.empty() || tweens_.count() > 0)
        return 0;
    bool animating = false;
    if (root_)
        forEachInTree(root_.get(), [&](GameObject* o) {
            if (animating || !o->activeInHierarchy()) return;
            for (auto& c : o->components())
                if (c->started_ && c->enabledNotified_ && c->animating()) animating = true;
        });
    return animating ? 0 : scheduler_.secondsUntilDue();
}

// ---- Drawing -----------------------------------------------------------------------------------

namespace {
// An object draws its components, then its children on top. The clip is pushed after the
// components, so it bounds the children only, and it is popped only if it was pushed.
void drawObject(const GameObject& o, Renderer& r) {
    if (!o.activeSelf()) return;
    std::optional<Rect> clip;
    for (auto& c : o.components()) {
        c->draw(r);
        if (!clip) clip = c->clipRect();
    }
    if (clip) r.pushClip(*clip);
    for (auto& child : o.children()) drawObject(*child, r);
    if (clip) r.popClip();
}
}  // namespace

void Engine::draw() {
    CZ_MAIN_THREAD_GUARD();
    Renderer* r = devices_.renderer;
    if (!r) return;
    r->beginFrame(clearColor);
    if (root_) drawObject(*root_, *r);
    r->endFrame();
}

// ---- Input -------------------------------------------------------------------------------------

void Engine::queuePointer(PointerPhase phase, Vec2 position) {
    CZ_MAIN_THREAD_GUARD();
    pointerQueue_.push_back({phase, position});
}

namespace {
struct Candidate {
    Component* component;
    std::optional<Rect> clip;
};

// Lists the components of active objects in drawing order, each with the clip it is seen through.
// An object's own clip applies to its children, cut down by the clips above: a list spanning x 0
// to 100 inside a panel spanning x 50 to 200 leaves its children 50 to 100.
void collectCandidates(GameObject& o, std::optional<Rect> clip, std::vector<Candidate>& out) {
    if (!o.activeSelf()) return;
    std::optional<Rect> childClip = clip;
    for (auto& c : o.components()) {
        out.push_back({c.get(), clip});
        if (auto r = c->clipRect()) childClip = childClip ? childClip->intersect(*r) : *r;
    }
    for (auto& child : o.children()) collectCandidates(*child, childClip, out);
}
}  // namespace

void Engine::queueKey(Key key) {
    CZ_MAIN_THREAD_GUARD();
    keyQueue_.push_back(key);
}

void Engine::queueWheel(Vec2 position, float steps) {
    CZ_MAIN_THREAD_GUARD();
    wheelQueue_.push_back({position, steps});
}

// Position and clips play no part for keys: the first component whose keyDown returns true ends
// the search, and without a loaded screen the key goes straight to onUnhandledKey.
void Engine::handleKey(Key key) {
    if (root_) {
        std::vector<Candidate> list;
        collectCandidates(*root_, std::nullopt, list);
        // Topmost first: what is drawn last (an open panel) answers before what lies below it.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->component->keyDown(key)) return;
    }
    if (onUnhandledKey) onUnhandledKey(key);
}

void Engine::handleWheel(Vec2 position, float steps) {
    Component* scrollable = nullptr;
    Component* target = pointerTargetAt(position, &scrollable);
    if (!scrollable && target && target->takesDrag()) scrollable = target;
    if (scrollable) scrollable->wheel(steps);
}

Component* Engine::pointerTargetAt(Vec2 p, Component** dragReceiver) {
    *dragReceiver = nullptr;
    if (!root_) return nullptr;
    std::vector<Candidate> list;
    collectCandidates(*root_, std::nullopt, list);
    Component* target = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // A part scrolled out of its clip is not seen, so it neither takes the pointer nor blocks
        // what lies below.
        if (it->clip && !it->clip->contains(p.x, p.y)) continue;
        if (!it->component->hitTest(p)) continue;
        if (it->component->takesPointer()) target = it->component;
        break;  // the topmost thing under the pointer takes it, or blocks it
    }
    if (!target) return nullptr;
    // Starts at the target's own object and climbs, so the innermost scrollable wins and may be
    // the target itself. When the press is blocked there is no drag receiver either.
    for (GameObject* o = target->gameObject(); o && !*dragReceiver; o = o->parent())
        for (auto& c : o->components())
            if (c->takesDrag()) {
                *dragReceiver = c.get();
                break;
            }
    return target;
}

void Engine::handlePointer(const PointerEvent& e) {
    const Vec2 p = e.position;
    switch (e.phase) {
        case PointerPhase::Down: {
            pressed_ = pointerTargetAt(p, &dragReceiver_);
            dragging_ = false;
            pressAt_ = lastPointer_ = p;
            if (pressed_) pressed_->pointerDown(p);
            break;
        }
        case PointerPhase::Move: {
            const Vec2 delta{p.x - lastPointer_.x, p.y - lastPointer_.y};
            // Updated on moves before the drag starts as well, so that later deltas cover one
            // event each.
            lastPointer_ = p;
            if (!dragReceiver_) break;
            // A press at (100, 100) that moves to (106, 108) has gone hypot(6, 8) = 10, which
            // reaches kDragThreshold and starts the drag.
            if (!dragging_ && std::hypot(p.x - pressAt_.x, p.y - pressAt_.y) >= kDragThreshold) {
                dragging_ = true;
                // The pressed component loses its click to the drag. When it is the drag receiver
                // itself it gets no cancel, just dragBegin; with pressed_ null, the release sends
                // no pointerUp.
                if (pressed_ && pressed_ != dragReceiver_) pressed_->pointerCancel();
                pressed_ = nullptr;
                dragReceiver_->dragBegin(pressAt_);
                // The first move carries the whole way from the press, (6, 8) in that example, so
                // the content catches up with the finger.
                dragReceiver_->dragMove(p, {p.x - pressAt_.x, p.y - pressAt_.y});
            } else if (dragging_) {
                dragReceiver_->dragMove(p, delta);
            }
            break;
        }
        case PointerPhase::Up: {
            if (dragging_ && dragReceiver_) dragReceiver_->dragEnd(p);
            if (pressed_) {
                // The receiver found at the release is not wanted; the dummy keeps dragReceiver_
                // from being overwritten.
                Component* dummy = nullptr;
                // True only if the pressed component is still the topmost taker under the pointer,
                // so sliding off it, or something opening above it, makes this false.
                const bool over = pointerTargetAt(p, &dummy) == pressed_;
                Component* target = pressed_;
                // Cleared before the call, so whatever pointerUp sets off finds no press in
                // progress.
                pressed_ = nullptr;
                target->pointerUp(p, over);
            }
            pressed_ = dragReceiver_ = nullptr;
            dragging_ = false;
            break;
        }
        case PointerPhase::Cancel: {
            // A running drag still gets its dragEnd, so each receiver that began one is also told
            // of its end; a plain press gets pointerCancel in place of pointerUp.
            if (dragging_ && dragReceiver_) dragReceiver_->dragEnd(p);
            if (pressed_) {
                Component* target = pressed_;
                pressed_ = nullptr;
                target->pointerCancel();
            }
            pressed_ = dragReceiver_ = nullptr;
            dragging_ = false;
            break;
        }
    }
}

}  // namespace cz
