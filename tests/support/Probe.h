/*
 * Logs the engine's lifecycle hooks and offers click handlers that raise a counter at once or
 * after a delay. Scenes can name the type once registerOnce has run. The call log and the event
 * are static, so all instances share them and they carry over from one test to the next unless a
 * test clears them.
 */
#pragma once
// A component for engine tests: records its hooks, holds references of every kind.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/TypeRegistry.h"

namespace cz::test {

class Probe : public Component {
public:
    static inline std::vector<std::string> calls;  // "object:hook", in call order

    int value = 0;
    GameObject* other = nullptr;
    Probe* peer = nullptr;
    Handler handler;

    static inline Event<int> pinged;  // a class-level event: subscribed while enabled
    int pings = 0;

    void onEnable() override {
        note("enable");
        // Subscribed under this as the key, which lets onDisable remove the lambda before its
        // captured pointer can dangle.
        pinged.subscribe(this, [this](int n) { pings += n; });
    }
    void onSceneLoaded() override { note("loaded"); }
    void start() override { note("start"); }
    void update() override { ++updates; }
    bool animates = false;  // what animating() answers
    bool animating() const override { return animates; }
    void onDisable() override {
        note("disable");
        pinged.unsubscribe(this);
    }
    void onDestroy() override { note("destroy"); }

    void bump(GameObject*) { ++value; }
    Sequence slowBump(GameObject*) {
        // The counter rises only after half a second of waiting, so a test must run frames before
        // it checks.
        co_await wait(0.5);
        ++value;
    }

    int updates = 0;

    static void describe(Describer<Probe>& d) {
        d.field("value", &Probe::value);
        d.field("other", &Probe::other);
        d.field("peer", &Probe::peer);
        d.field("handler", &Probe::handler);
        d.handler("bump", &Probe::bump);
        d.handler("slowBump", &Probe::slowBump);
    }
    static void registerOnce() {
        // The lookup lets several fixtures call this in one process without adding the type twice.
        if (!TypeRegistry::find("Probe")) TypeRegistry::add<Probe>("Probe");
    }

private:
    void note(const char* hook) { calls.push_back(gameObject()->name + ":" + hook); }
};

}  // namespace cz::test
