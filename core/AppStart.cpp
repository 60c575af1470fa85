#include "AppStart.h"

#include "core/SceneController.h"
#include "core/ScriptJudge.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "toolkit/ScriptDriver.h"

namespace cz {

std::string startAppScreens(Engine& engine) {
    engine.sceneNames = Utils::sceneNames();
    engine.sceneRule = checkScreenParts;
    std::string error = engine.loadFirstScene(Utils::sceneNames().front());
    if (error.empty()) engine.draw();
    for (const std::string& name : Utils::sceneNames())
        if (error.empty()) error = engine.checkScene(name);
    return error;
}

ScriptHost appScriptHost(Engine& engine, const ScriptDevices& devices) {
    ScriptHost host;
    host.frameSeconds = devices.frameSeconds;
    host.sounds = devices.sounds;
    host.browser = devices.browser;
    host.movies = devices.movies;
    host.log = devices.log;
    judgeScreensByTheirFade(host, engine);
    return host;
}

}  // namespace cz
