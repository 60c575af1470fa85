// Cantaluz: argument parsing, settings, devices, and the engine started on the first screen.

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppTypes.h"
#include "core/AppStart.h"
#include "core/SceneController.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/Utils.h"
#include "engine/AudioRecorder.h"
#include "engine/BrowserRecorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/CurlHttpClient.h"
#include "platform/Files.h"
#include "platform/FolderMove.h"
#include "platform/MpvMoviePlayer.h"
#include "platform/SdlAudio.h"
#include "platform/SdlBrowser.h"
#include "platform/SdlPlatform.h"
#include "platform/VirtualAudio.h"
#include "toolkit/ScriptDriver.h"
#include "videos/Downloader.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<double> fixedDt;
    std::string script;
    std::string assetsDir;
    // The settings given as flags (key, value), applied over the settings files'.
    std::vector<std::pair<std::string, std::string>> settings;
    int width = 1024, height = 768;
    bool fullscreen = false;
    bool realAudio = false;
    bool realBrowser = false;
};

/// The settings files, the user's when there is one to read (later ones win).
std::vector<std::string> settingsFiles() {
    std::vector<std::string> files = {cz::systemSettingsFile(std::getenv("CANTALUZ_SYSTEM_CONFIG_DIR"))};
    if (std::string user = cz::userSettingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); !user.empty())
        files.push_back(user);
    return files;
}

/// The options with their defaults (the settings' defaults are read when asked).
std::string usage() {
    const cz::Settings defaults;
    std::string files;
    for (const std::string& f : settingsFiles()) files += "  " + f + "\n";
    return std::string("usage: cantaluz [options]\n") +
           "  --headless              no window on screen, no sound card (virtual audio, browser and movie player)\n"
           "  --fixed-dt SECONDS      advance game time by exactly SECONDS per frame, 0.001 to 1 (default: the real time)\n"
           "  --script FILE           follow a script of commands and checks, then exit (0: all held)\n"
           "  --data-dir DIR          folder for downloaded videos (default: $XDG_DATA_HOME/cantaluz, ~/.local/share/cantaluz)\n"
           "  --assets DIR            packaged assets folder (default: the build's assets, else the one beside the program)\n"
           "  --window WxH            window size in pixels, 64 to 16384 each (default 1024x768)\n"
           "  --fullscreen            start full screen (default: a window)\n"
           "  --content-server URL    base address of the videos (default " +
           defaults.contentServer +
           ")\n"
           "  --connectivity-url URL  address fetched to tell whether the internet is reachable (default " +
           defaults.connectivityUrl +
           ")\n"
           "  --ca-file FILE          CA bundle for HTTPS (default: the system's)\n"
           "  --real-audio            with --headless, play sound on the sound card anyway\n"
           "  --real-browser          with --headless, open addresses in the system browser anyway\n"
           "  --help, -h              this list\n"
           "  --version               the version\n"
           "\n"
           "Settings files, read in this order, each over the one before, and under the command line:\n" +
           files +
           "one `key = value` a line, `#` comments; the keys: content-server, connectivity-url, ca-file, data-dir\n"
           "(a relative path is taken from the file's folder).\n";
}

bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        auto setting = [&](const char* key) {
            if (!value(v)) return false;
            o.settings.emplace_back(key, v);
            return true;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--real-audio") o.realAudio = true;
        else if (a == "--real-browser") o.realBrowser = true;
        else if (a == "--fixed-dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            const double dt = std::strtod(v.c_str(), &end);
            // NaN fails both comparisons; a frame shorter than a millisecond would never let time pass.
            if (!end || *end || !(dt >= 0.001 && dt <= 1)) {
                error = "--fixed-dt needs seconds between 0.001 and 1, not " + v;
                return false;
            }
            o.fixedDt = dt;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--data-dir") {
            if (!setting("data-dir")) return false;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (a == "--content-server") {
            if (!setting("content-server")) return false;
        } else if (a == "--connectivity-url") {
            if (!setting("connectivity-url")) return false;
        } else if (a == "--ca-file") {
            if (!setting("ca-file")) return false;
        } else if (a == "--window") {
            if (!value(v)) return false;
            int used = 0;
            const bool whole = std::sscanf(v.c_str(), "%dx%d%n", &o.width, &o.height, &used) == 2 && size_t(used) == v.size();
            if (!whole || o.width < 64 || o.height < 64 || o.width > 16384 || o.height > 16384) {
                error = "--window needs WIDTHxHEIGHT, such as 1024x768, not " + v;
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            std::fputs(usage().c_str(), stdout);
            std::exit(0);
        } else if (a == "--version") {
            std::printf("cantaluz %s\n", CANTALUZ_VERSION);
            std::exit(0);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

/// The settings in force: the files', then the flags'. "" or the one message that stops start-up.
std::string readSettings(const Options& o) {
    cz::Settings& s = cz::Settings::current();
    for (const std::string& file : settingsFiles())
        if (std::string e = cz::readSettingsFile(file, s); !e.empty()) return e;
    for (const auto& [key, value] : o.settings)
        if (std::string e = cz::applySetting(s, key, value, ""); !e.empty()) return "--" + key + ": " + e;
    return "";
}

/// The per-user data folder. Its first place held the app's name twice
/// (~/.local/share/Cantaluz/Cantaluz): what is stored there moves here, once.
std::string userDataFolder() {
    namespace fs = std::filesystem;
    const std::string folder = cz::defaultDataFolder();
    const fs::path firstParent = fs::path(folder).parent_path() / "Cantaluz", first = firstParent / "Cantaluz";
    std::error_code ec;
    if (!fs::path(folder).is_absolute() || !fs::is_directory(first, ec) || fs::equivalent(first, folder, ec)) return folder;
    const std::vector<std::string> left = cz::moveFolderContents(first.string(), folder);
    for (const std::string& why : left) cz::Log::info("No se ha podido mover a " + folder + ": " + why);
    if (left.empty()) cz::Log::info("Los vídeos guardados se han movido de " + first.string() + " a " + folder);
    // Where the case of names does not count, the old parent is the new folder itself.
    if (!fs::equivalent(firstParent, folder, ec) && fs::is_empty(firstParent, ec)) fs::remove(firstParent, ec);
    return folder;
}

bool holdsAssets(const std::string& folder) {
    std::error_code ec;
    return std::filesystem::exists(folder + "/scenes/Loading.json", ec);
}

/// Where the packaged assets are when --assets names none: an installed program's share folder
/// (found from where the program is, so any prefix works), else the build's, else a folder named
/// assets beside the program.
std::string defaultAssets() {
    std::string base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
#ifdef CANTALUZ_INSTALLED_ASSETS
    if (const std::string installed = base + CANTALUZ_INSTALLED_ASSETS; holdsAssets(installed))
        return std::filesystem::path(installed).lexically_normal().string();
#endif
#ifdef CANTALUZ_DEFAULT_ASSETS
    if (holdsAssets(CANTALUZ_DEFAULT_ASSETS)) return CANTALUZ_DEFAULT_ASSETS;
#endif
    return base + "assets";
}

/// The folder as an absolute path ("mydata" in /home/ana: /home/ana/mydata): the movie player is
/// handed file:// addresses of the stored videos, which need one.
std::string absoluteFolder(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    return ec ? folder : absolute.lexically_normal().string();
}

volatile std::sig_atomic_t stopSignal = 0;
void onStopSignal(int signal) { stopSignal = signal; }

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::fprintf(stderr, "cantaluz: %s (cantaluz --help lists the options)\n", error.c_str());
        return 2;
    }
    if (std::string e = readSettings(o); !e.empty()) {
        std::fprintf(stderr, "cantaluz: %s\n", e.c_str());
        return 2;
    }
    std::string script;
    if (!o.script.empty() && !cz::readScriptFile(o.script, script)) {
        std::fprintf(stderr, "cantaluz: cannot read the script %s\n", o.script.c_str());
        return 2;
    }
    if (o.headless && o.script.empty()) {
        std::fprintf(stderr, "cantaluz: --headless runs need a --script to follow\n");
        return 2;
    }

    // Only a script checks log lines (the start-up ones too: made before anything logs); a
    // windowed run keeps none.
    std::optional<cz::RecordingLogSink> recorder;
    if (!o.script.empty()) recorder.emplace();
    cz::SdlLogSink sdlLog;
    cz::Log::addSink(&sdlLog);
    cz::registerAppTypes();

    const std::string assetsDir = o.assetsDir.empty() ? defaultAssets() : o.assetsDir;
    if (!holdsAssets(assetsDir)) {
        std::fprintf(stderr,
                     "cantaluz: %s holds no packaged assets (scenes/Loading.json is missing); --assets names the folder\n",
                     assetsDir.c_str());
        return 2;
    }
    cz::FolderAssetSource assets(assetsDir);
    cz::Log::info("Recursos: " + assetsDir);
    // SIGTERM and SIGINT end a run cleanly, windowed or headless (SDL's own handlers would only
    // queue a quit event that a headless run never reads).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
    cz::SdlPlatform platform;
    cz::WindowOptions window;
    window.width = o.width;
    window.height = o.height;
    window.fullscreen = o.fullscreen;
    window.headless = o.headless;
    for (const std::string& picture : cz::Engine::picturesOfScene(assets, cz::Utils::sceneNames().front()))
        window.firstPictures.push_back(cz::Assets::pictureReader(assets, picture));
    if (std::string e = platform.open(window, assets); !e.empty()) {
        std::fprintf(stderr, "cantaluz: cannot open the window: %s\n", e.c_str());
        return 2;
    }

    std::unique_ptr<cz::AudioDevice> audio;
    if (o.headless && !o.realAudio) audio = std::make_unique<cz::VirtualAudio>();
    else audio = std::make_unique<cz::SdlAudio>();
    platform.setAudio(audio.get());
    cz::SdlBrowser systemBrowser;
    cz::BrowserRecorder browser(o.headless && !o.realBrowser ? nullptr : &systemBrowser);
    const std::string& dataDir = cz::Settings::current().dataDir;
    cz::DiskFileStore files(absoluteFolder(dataDir.empty() ? userDataFolder() : dataDir));
    cz::Downloader::removeUnfinishedDownloads(files);  // what a killed app was downloading
    cz::CurlHttpClient http(cz::Settings::current().caFile);
    // Headless runs record the addresses; a window plays them with libmpv in a part of it.
    std::unique_ptr<cz::MpvMoviePlayer> mpv;
    if (!o.headless) mpv = std::make_unique<cz::MpvMoviePlayer>(cz::Settings::current().caFile, &platform);
    cz::MovieRecorder movies(mpv.get());

    int status = 0;
    {
        cz::AudioRecorder sounds(*audio);  // scripts check the clips started; a windowed run records none
        cz::AudioDevice* engineAudio = o.script.empty() ? audio.get() : &sounds;
        cz::Engine engine({.assets = &assets,
                           .renderer = platform.renderer(),
                           .audio = engineAudio,
                           .browser = &browser,
                           .files = &files,
                           .http = &http,
                           .movies = &movies});
        sounds.setClipPaths([&engine](cz::ClipId clip) { return engine.assets().clipPath(clip); });
        // A broken screen file stops start-up here, naming the file and the place.
        const std::string startError = cz::startAppScreens(engine);
        if (!startError.empty()) {
            std::fprintf(stderr, "cantaluz: cannot start: %s\n", startError.c_str());
            cz::Log::removeSink(&sdlLog);
            return 2;
        }

        if (!o.script.empty()) {
            cz::ScriptHost host = cz::appScriptHost(engine, {.frameSeconds = o.fixedDt.value_or(1.0 / 60),
                                                             .sounds = &sounds,
                                                             .browser = &browser,
                                                             .movies = &movies,
                                                             .log = &*recorder});
            host.screenshot = [&](const std::string& path) { return platform.screenshot(path); };
            host.stopRequested = [] { return stopSignal != 0; };
            engine.drawEachFrame = !o.headless;  // headless: only screenshots need a picture
            cz::ScriptDriver driver(engine, host);
            status = driver.run(script, o.script);
        } else {
            platform.frameSeconds();
            double longestFrame = 0.1;  // the time the loop may have slept before this frame
            while (!stopSignal && platform.pollEvents(engine)) {
                if (mpv) mpv->poll();  // a film's end or failure, its window over the view
                const double dt = o.fixedDt.value_or(platform.frameSeconds(longestFrame));
                if (platform.suspended()) {
                    SDL_Delay(50);
                    continue;
                }
                engine.frame(dt);
                // A still screen sleeps until input or the engine's next due moment.
                // While a film plays its end is looked for ten times a second.
                const double due = mpv && mpv->playing() ? std::min(engine.secondsUntilDue(), 0.1) : engine.secondsUntilDue();
                if (!o.fixedDt) longestFrame = platform.waitBeforeNextFrame(due);
            }
        }
    }
    cz::Log::removeSink(&sdlLog);
    return status;
}
