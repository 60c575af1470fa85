/*
 * Loads the first screen and checks the rest, reads script files whole, and hands the recorders to
 * a script host.
 */
#include "AppStart.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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
    // An empty error means success so far: a failed load skips the drawing and every check below,
    // so the first error is the one returned.
    if (error.empty()) engine.draw();
    for (const std::string& name : Utils::sceneNames())
        if (error.empty()) error = engine.checkScene(name);
    return error;
}

bool readScriptFile(const std::string& path, std::string& out) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on some systems, so folders are refused first;
    // passing `ec` makes a failed query return false instead of throwing.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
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
