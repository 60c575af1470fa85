/*
 * Fills in three hooks of the script host, two of which read the state of the current fade overlay
 * when called.
 */
#include "ScriptJudge.h"

#include <string>

#include "core/FadeScript.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "toolkit/ScriptDriver.h"

namespace cz {

void judgeScreensByTheirFade(ScriptHost& host, Engine& engine) {
    // Looks the overlay up afresh on each call, so no pointer is kept across a screen change;
    // engine is held by reference and must outlive the hooks.
    auto fade = [&engine]() -> FadeScript* {
        GameObject* o = engine.find("Overlay/FadeScene");
        return o ? o->getComponent<FadeScript>() : nullptr;
    };
    host.screenChanging = [fade] { return fade() && fade()->changing(); };
    host.monkeyScreens = {Utils::sceneNames().begin() + 1, Utils::sceneNames().end()};  // the first screen, once
    host.screenSettled = [fade]() -> std::string {
        FadeScript* f = fade();
        if (!f) return "the screen has no fade overlay";
        if (f->currentAlpha() > 0.001f) return "the overlay is still " + std::to_string(f->currentAlpha()) + " opaque";
        return "";
    };
}

}  // namespace cz
