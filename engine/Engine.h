#pragma once
// The engine: owns the loaded screen, the clock, the sequences, the tweens, the assets and the
// devices, and runs frames. One engine exists at a time (Engine::current()).
//
//   Engine engine(devices);
//   engine.loadFirstScene("Loading");    // screens are assets/scenes/<Name>.json
//   while (running) engine.frame(dt);    // or frames driven by a test or the script driver

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Assets.h"
#include "Clock.h"
#include "Component.h"
#include "Devices.h"
#include "GameObject.h"
#include "HttpClient.h"
#include "MainThread.h"
#include "MoviePlayer.h"
#include "SceneLoader.h"
#include "Sequence.h"
#include "Tweens.h"

namespace cz {

struct EngineDevices {
    AssetSource* assets = nullptr;  // required
    Renderer* renderer = nullptr;   // null: nothing is drawn
    AudioDevice* audio = nullptr;   // null: silence
    Browser* browser = nullptr;     // null: addresses are only logged
    FileStore* files = nullptr;
    HttpClient* http = nullptr;     // null: every transfer fails
    MoviePlayer* movies = nullptr;  // null: addresses are only logged
};

/// Cancel ends a press without a click (the app went to the background under a finger).
enum class PointerPhase { Down, Move, Up, Cancel };

class Engine {
public:
    explicit Engine(EngineDevices devices);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that exists now, or null. The engine and everything it holds are used on the
    /// main thread only (MainThread.h): debug builds check it here and at every entry point below.
    static Engine* current() {
        CZ_MAIN_THREAD_GUARD();
        return current_;
    }

    // ---- Screens -----------------------------------------------------------------------------
    /// Loads the first screen now. Returns an error message naming the file and place, or "".
    [[nodiscard]] std::string loadFirstScene(const std::string& name);
    /// Loads a screen at the end of the current frame (now, outside a frame), destroying the
    /// loaded one with its objects, sequences and tweens; the new one gets onSceneLoaded.
    void loadScene(const std::string& name);
    /// Builds a screen file without loading it; returns an error message or "".
    [[nodiscard]] std::string checkScene(const std::string& name);
    /// The pictures ("Folder/name") that the screen `name` holds as it opens, found from its file
    /// and widgets without an engine or devices (nothing starts): a missing or broken file has
    /// none. The first screen's are decoded while the window opens.
    static std::vector<std::string> picturesOfScene(AssetSource& assets, const std::string& name);
    /// Builds a screen from text, outside the engine's folder (tests); returns an error or "".
    [[nodiscard]] std::string loadSceneFromText(const std::string& text, const std::string& name, bool asSceneChange);
    /// The screens that exist: a field that names a screen must name one of them (empty: any).
    std::vector<std::string> sceneNames;
    /// A rule that every screen must keep (such as holding its fade overlay): what is wrong, or "".
    std::function<std::string(const GameObject& root)> sceneRule;
    /// Name of the loaded screen.
    const std::string& sceneName() const { return sceneName_; }
    /// Root of the loaded screen (its children are the screen's top objects), or null.
    GameObject* sceneRoot() const { return root_.get(); }
    /// The object at "A/B/C" from the screen root, or null.
    GameObject* find(const std::string& path) const;
    /// Called with the message when a screen cannot be loaded.
    std::function<void(const std::string&)> onSceneError;

    // ---- Frames ------------------------------------------------------------------------------
    /// Runs one frame of `frameSeconds`: input, starts, updates, sequences, tweens, deferred
    /// work, drawing.
    void frame(double frameSeconds);
    /// Draws the loaded screen (done by frame; call again to redraw, e.g. for a screenshot).
    void draw();
    /// Colour behind everything.
    Color clearColor{0, 0, 0, 1};
    /// Whether frame() draws; headless script runs draw only for their screenshots.
    bool drawEachFrame = true;
    /// Seconds of game time until the engine next has something to do, for a real-time loop
    /// that waits between frames: 0 when the next frame must run at once (input or a screen
    /// change waiting, a tween running, a component animating, a sequence waiting for the next
    /// frame or a condition), the end of the earliest timed wait of a sequence, or infinity
    /// when nothing changes until new input.
    double secondsUntilDue() const;

    // ---- Input -------------------------------------------------------------------------------
    /// Queues a pointer event at a point of the design view (world coordinates); handled at the
    /// beginning of the next frame. Touch and mouse are the same pointer.
    void queuePointer(PointerPhase phase, Vec2 position);
    /// Queues a key press, handled at the beginning of the next frame by the topmost active
    /// component that takes it; a key nobody takes goes to onUnhandledKey.
    void queueKey(Key key);
    std::function<void(Key)> onUnhandledKey;
    /// Queues a mouse-wheel turn at a point of the design view: the scrollable under it scrolls.
    void queueWheel(Vec2 position, float steps);
    /// Distance in design pixels after which a press on a scrollable area becomes a drag.
    static constexpr float kDragThreshold = 10;

    // ---- Services ----------------------------------------------------------------------------
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Tweens& tweens() { return tweens_; }
    Assets& assets() { return *assets_; }
    // The devices, for the main thread (checked in debug builds).
    AudioDevice* audio() const { return guarded(devices_.audio); }
    Browser* browser() const { return guarded(devices_.browser); }
    FileStore* files() const { return guarded(devices_.files); }
    HttpClient* http() const { return guarded(devices_.http); }
    MoviePlayer* movies() const { return guarded(devices_.movies); }
    Renderer* renderer() const { return guarded(devices_.renderer); }

    // ---- For the scene objects -----------------------------------------------------------
    void queueStart(Component* c);
    void queueDestroy(GameObject* o);
    void forget(const GameObject* o);
    void forget(const Component* c);

private:
    template <class Device>
    static Device* guarded(Device* device) {
        CZ_MAIN_THREAD_GUARD();
        return device;
    }
    struct PointerEvent {
        PointerPhase phase;
        Vec2 position;
    };
    void installScene(std::unique_ptr<GameObject> root, const std::string& name, bool asSceneChange);
    /// Ends the sequences of a subtree's components and gives them onDisable and onDestroy.
    void retire(GameObject* root);
    void destroyTree(std::unique_ptr<GameObject> root);
    void runPendingStarts();
    /// Frees the pictures and clips that the loaded screen does not hold.
    void releaseUnusedAssets();
    void runUpdates();
    void runDeferred();
    void handlePointer(const PointerEvent& e);
    Component* pointerTargetAt(Vec2 p, Component** dragReceiver);
    std::string readScene(const std::string& name, std::string& text);
    SceneLoadResult buildScene(const std::string& text, const std::string& name);

    static Engine* current_;
    EngineDevices devices_;
    Clock clock_;
    Scheduler scheduler_{clock_};
    Tweens tweens_{clock_};
    std::unique_ptr<Assets> assets_;

    std::unique_ptr<GameObject> root_;
    std::string sceneName_;
    std::string pendingScene_;
    bool inFrame_ = false;
    std::vector<Component*> pendingStarts_;
    std::vector<GameObject*> pendingDestroy_;

    std::vector<PointerEvent> pointerQueue_;
    std::vector<Key> keyQueue_;
    std::vector<std::pair<Vec2, float>> wheelQueue_;
    void handleKey(Key key);
    void handleWheel(Vec2 position, float steps);
    Component* pressed_ = nullptr;       // the component that took the press
    Component* dragReceiver_ = nullptr;  // the scrollable that may take the press over
    bool dragging_ = false;
    Vec2 pressAt_, lastPointer_;
};

}  // namespace cz
