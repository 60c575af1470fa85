// Cantaluz in the browser: the page's devices wired to the engine (the web main.cpp), and the frame loop as
// the browser's per-frame callback. The page (web/shell.html) passes the arguments:
//   --script FILE        a script the page fetched (index.html?script=URL), followed as on the desktop
//   --fixed-dt SECONDS   game time per frame (index.html?fixed-dt=S)
//   --content-server URL the videos' folder: the page's own videos/
//   --connectivity-url URL  fetched to tell whether the network is reachable: a file of the page
// The stored videos live in /data, a folder the page keeps in IndexedDB.

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "AppTypes.h"
#include "core/AppStart.h"
#include "core/SceneController.h"
#include "core/Settings.h"
#include "core/Utils.h"
#include "engine/AudioRecorder.h"
#include "engine/BrowserRecorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/Files.h"
#include "platform/SdlAudio.h"
#include "platform/SdlBrowser.h"
#include "platform/SdlPlatform.h"
#include "platform/VirtualAudio.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/WebAssets.h"
#include "platform/web/WebFileStore.h"
#include "platform/web/WebMoviePlayer.h"
#include "toolkit/ScriptDriver.h"
#include "videos/Downloader.h"

extern "C" {
void cz_exit_status(int status);
void cz_screenshot_written(const char* path);
void cz_link_sdl_support();
}

namespace {

constexpr const char* kDataFolder = "/data";

struct App {
    cz::RecordingLogSink recorder;
    cz::SdlLogSink sdlLog;
    std::unique_ptr<cz::WebAssetSource> assets;
    cz::SdlPlatform platform;
    std::unique_ptr<cz::AudioDevice> audio;
    cz::SdlBrowser systemBrowser;
    std::unique_ptr<cz::BrowserRecorder> browser;
    std::unique_ptr<cz::WebFileStore> files;
    cz::FetchHttpClient http;
    cz::WebMoviePlayer video;
    std::unique_ptr<cz::MovieRecorder> movies;
    std::unique_ptr<cz::AudioRecorder> sounds;
    std::unique_ptr<cz::Engine> engine;
    std::optional<double> fixedDt;
    double longestFrame = 0.1;
    bool quiet = false;  // a movie covers the page, or it is hidden
};

App* app = nullptr;

void frame() {
    if (!app->platform.pollEvents(*app->engine)) {
        emscripten_cancel_main_loop();
        return;
    }
    const double dt = app->fixedDt.value_or(app->platform.frameSeconds(app->longestFrame));
    // A hidden page neither draws nor sounds; while a film plays, the app goes on drawing the
    // film panel's own controls around the <video> element (its sounds are the film's).
    const bool quiet = app->platform.suspended();
    if (quiet != app->quiet) app->audio->setSuspended(app->quiet = quiet);
    if (quiet) return;
    app->engine->frame(dt);
}

int runScript(const std::string& script, const std::string& fileName, double frameSeconds) {
    cz::Engine& engine = *app->engine;
    cz::ScriptHost host = cz::appScriptHost(engine, {.frameSeconds = frameSeconds,
                                                     .sounds = app->sounds.get(),
                                                     .browser = app->browser.get(),
                                                     .movies = app->movies.get(),
                                                     .log = &app->recorder});
    host.screenshot = [](const std::string& path) {
        std::string error = app->platform.screenshot(path);
        if (error.empty()) cz_screenshot_written(path.c_str());
        return error;
    };
    // The page must go on living while the script runs: between frames it yields to the browser
    // (Asyncify) once every frame's worth of wall time, so transfers move and the console shows.
    host.stopRequested = [] {
        static double lastYield = emscripten_get_now();
        if (emscripten_get_now() - lastYield > 16) {
            emscripten_sleep(0);
            lastYield = emscripten_get_now();
        }
        return false;
    };
    engine.drawEachFrame = false;  // as headless on the desktop: only screenshots need a picture
    cz::ScriptDriver driver(engine, host);
    return driver.run(script, fileName);
}

}  // namespace

/// The loaded screen's name, for the page's host (the browser tests ask it between frames).
extern "C" EMSCRIPTEN_KEEPALIVE const char* cz_scene() { return app && app->engine ? app->engine->sceneName().c_str() : ""; }

int main(int argc, char** argv) {
    std::string scriptFile;
    cz_link_sdl_support();
    app = new App;  // lives as long as the page
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--script") scriptFile = argv[i + 1];
        else if (a == "--content-server") cz::Settings::current().contentServer = argv[i + 1];
        else if (a == "--connectivity-url") cz::Settings::current().connectivityUrl = argv[i + 1];
        else if (a == "--fixed-dt") {
            const double dt = std::strtod(argv[i + 1], nullptr);
            if (dt >= 0.001 && dt <= 1) app->fixedDt = dt;
        }
    }
    cz::Log::addSink(&app->sdlLog);
    cz::registerAppTypes();
    app->assets = std::make_unique<cz::WebAssetSource>("assets");
    cz::Log::info("Recursos: assets");

    cz::WindowOptions window;
    if (std::string e = app->platform.open(window, *app->assets); !e.empty()) {
        std::fprintf(stderr, "cantaluz: cannot open the window: %s\n", e.c_str());
        cz_exit_status(2);
        return 2;
    }
    // A script runs as on the desktop's headless runs: sound, links and movies are recorded
    // on game time, not played.
    const bool scripted = !scriptFile.empty();
    if (scripted) app->audio = std::make_unique<cz::VirtualAudio>();
    else app->audio = std::make_unique<cz::SdlAudio>();
    app->browser = std::make_unique<cz::BrowserRecorder>(scripted ? nullptr : &app->systemBrowser);
    app->movies = std::make_unique<cz::MovieRecorder>(scripted ? nullptr : &app->video);
    app->platform.setAudio(app->audio.get());
    app->files = std::make_unique<cz::WebFileStore>(kDataFolder);
    cz::Downloader::removeUnfinishedDownloads(*app->files);
    app->sounds = std::make_unique<cz::AudioRecorder>(*app->audio);
    app->engine = std::make_unique<cz::Engine>(cz::EngineDevices{app->assets.get(), app->platform.renderer(), app->sounds.get(),
                                                                 app->browser.get(), app->files.get(), &app->http,
                                                                 app->movies.get()});
    cz::Engine& engine = *app->engine;
    app->sounds->setClipPaths([&engine](cz::ClipId clip) { return engine.assets().clipPath(clip); });
    const std::string startError = cz::startAppScreens(engine);
    if (!startError.empty()) {
        std::fprintf(stderr, "cantaluz: cannot start: %s\n", startError.c_str());
        cz_exit_status(2);
        return 2;
    }

    if (!scriptFile.empty()) {
        std::string script;
        int status = 2;
        if (!cz::readScriptFile(scriptFile, script))
            std::fprintf(stderr, "cantaluz: cannot read the script %s\n", scriptFile.c_str());
        else status = runScript(script, scriptFile, app->fixedDt.value_or(1.0 / 60));
        cz_exit_status(status);
        return status;
    }
    app->platform.frameSeconds();
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
