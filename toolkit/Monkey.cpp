/*
 * Feeds a seeded stream of random input to the engine and stops at the first broken rule, whose
 * text ends up in the report. runMonkey draws an event kind and a place, queues the pointer or key
 * input, then lets the frames lambda run the engine. That lambda also notices screen changes and
 * makes the checks that need a frame to have passed. The lambdas share the report, the random
 * generator and the last scene root seen, so one frame runs before the loop to take in the first
 * screen.
 */
#include "Monkey.h"

#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "toolkit/Button.h"

namespace cz {

namespace {

/// The centres of the active buttons of the loaded screen.
std::vector<Vec2> buttonsOnScreen(Engine& engine) {
    std::vector<Vec2> out;
    if (!engine.sceneRoot()) return out;
    forEachInTree(engine.sceneRoot(), [&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        if (o->getComponent<Button>()) {
            const Vec3 p = o->worldPosition();
            out.push_back({p.x, p.y});
        }
    });
    return out;
}

}  // namespace

MonkeyReport runMonkey(Engine& engine, const MonkeyRun& run) {
    MonkeyReport report;
    std::mt19937 random(run.seed);
    auto chance = [&](int percent) { return int(random() % 100) < percent; };
    auto between = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    const long errorsBefore = run.log ? run.log->errors() : 0;

    std::string scene;
    const GameObject* root = nullptr;
    double changedAt = 0;
    bool checked = true;
    auto frames = [&](int n) {
        for (int i = 0; i < n && report.problem.empty(); ++i) {
            engine.frame(run.frameSeconds);
            ++report.frames;
            if (!engine.sceneRoot()) {
                report.problem = "no screen is loaded";
                return;
            }
            // The root pointer is compared, not the name, so a screen reloaded under the same name
            // counts as a change when its root differs.
            if (engine.sceneRoot() != root) {
                root = engine.sceneRoot();
                scene = engine.sceneName();
                report.screens.insert(scene);
                if (report.events >= run.events / 2) report.screensLate.insert(scene);
                changedAt = engine.clock().time();
                checked = false;
            }
            const bool changing = run.changing && run.changing();
            if (!checked && !changing && engine.clock().time() - changedAt >= 1.0) {
                checked = true;
                if (run.settled) {
                    std::string unsettled = run.settled();
                    if (!unsettled.empty()) report.problem = scene + ", a second after it opened: " + unsettled;
                }
            }
            if (changing) checked = true;  // another change: this screen is being left
            // Compared with the count from before the run, so older errors do not fail it. An
            // error in the same frame replaces the unsettled message set above.
            if (run.log && run.log->errors() > errorsBefore) {
                report.problem = "an error was logged: " + run.log->lastError();
                return;
            }
        }
    };
    auto somewhere = [&]() -> Vec2 {
        const std::vector<Vec2> buttons = buttonsOnScreen(engine);
        if (!buttons.empty() && !chance(20)) return buttons[random() % buttons.size()];
        // Braces evaluate left to right, so x is drawn before y and a seed gives the same points;
        // function arguments would not promise that order.
        return {between(0, kDesignWidth), between(0, kDesignHeight)};
    };

    frames(1);
    for (; report.events < run.events && report.problem.empty(); ++report.events) {
        if (run.stopRequested && run.stopRequested()) break;
        // Index 999 is the thousandth event, so the call comes just before it is played, then
        // again at 1999.
        if (run.betweenEvents && report.events % 1000 == 999) run.betweenEvents();
        if (report.events == run.events / 2) report.screensLate.insert(scene);  // where the second half begins
        // Out of 100 draws on average: 55 taps, 10 double taps, 10 holds, 20 drags and 5 keys.
        const int kind = int(random() % 100);
        const Vec2 at = somewhere();
        if (kind < 55) {  // a tap
            engine.queuePointer(PointerPhase::Down, at);
            engine.queuePointer(PointerPhase::Up, at);
        } else if (kind < 65) {  // a double tap
            for (int i = 0; i < 2; ++i) {
                engine.queuePointer(PointerPhase::Down, at);
                engine.queuePointer(PointerPhase::Up, at);
                frames(1 + int(random() % 4));
            }
        } else if (kind < 75) {  // a hold
            engine.queuePointer(PointerPhase::Down, at);
            frames(10 + int(random() % 30));
            engine.queuePointer(PointerPhase::Up, at);
        } else if (kind < 95) {  // a drag, sometimes far out of the view
            const Vec2 by{between(-500, 500), between(-500, 500)};
            engine.queuePointer(PointerPhase::Down, at);
            const int steps = 2 + int(random() % 8);
            for (int i = 1; i <= steps && report.problem.empty(); ++i) {
                const float f = float(i) / float(steps);
                engine.queuePointer(PointerPhase::Move, {at.x + by.x * f, at.y + by.y * f});
                frames(1);
            }
            engine.queuePointer(PointerPhase::Up, {at.x + by.x, at.y + by.y});
        } else {  // the keys a person presses to go back
            engine.queueKey(chance(50) ? Key::Back : Key::Escape);
        }
        frames(1 + int(random() % 5));
    }
    // A run ended early by stopRequested has fewer events than asked for, so its missing screens
    // are not held against it.
    if (report.problem.empty() && report.events == run.events) {
        std::string missing;
        for (const std::string& s : run.expectedScreens)
            if (!report.screensLate.count(s)) missing += " " + s;
        if (!missing.empty()) report.problem = "the second half of the run never reached:" + missing;
    }
    return report;
}

}  // namespace cz
