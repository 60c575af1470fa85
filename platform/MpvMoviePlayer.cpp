#include "MpvMoviePlayer.h"

#include <dlfcn.h>
#include <mpv/client.h>

#include <cstdio>
#include <type_traits>

#include "engine/Log.h"

namespace cz {

namespace {

// libmpv and the two hundred libraries it brings are loaded when the first movie plays, not at
// start-up: linked in, they cost every start tens of milliseconds and megabytes of memory.
struct MpvApi {
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_set_option_string) setOptionString = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_command_string) commandString = nullptr;
    decltype(&mpv_command) command = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_error_string) errorString = nullptr;
    decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
};

/// The loaded library's functions, or null when it cannot be loaded (logged once).
const MpvApi* mpvApi() {
    static const MpvApi* api = [] () -> const MpvApi* {
        void* library = nullptr;
        for (const char* name : {"libmpv.so.2", "libmpv.so.1", "libmpv.so"})
            if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!library) {
            Log::info(std::string("No se encuentra la biblioteca del reproductor de vídeo (libmpv): ") + dlerror());
            return nullptr;
        }
        static MpvApi loaded;
        bool complete = true;
        auto bind = [&](auto& function, const char* symbol) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, symbol));
            complete = complete && function;
        };
        bind(loaded.create, "mpv_create");
        bind(loaded.setOptionString, "mpv_set_option_string");
        bind(loaded.initialize, "mpv_initialize");
        bind(loaded.commandString, "mpv_command_string");
        bind(loaded.command, "mpv_command");
        bind(loaded.waitEvent, "mpv_wait_event");
        bind(loaded.errorString, "mpv_error_string");
        bind(loaded.terminateDestroy, "mpv_terminate_destroy");
        if (!complete) {
            Log::info("La biblioteca del reproductor de vídeo (libmpv) no tiene las funciones que se esperan.");
            return nullptr;
        }
        return &loaded;  // kept loaded: mpv's threads may outlive a movie's handle
    }();
    return api;
}

std::string hexColor(Color c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
    return text;
}

}  // namespace

MpvMoviePlayer::MpvMoviePlayer(std::string caFile, long long windowId) : caFile_(std::move(caFile)), windowId_(windowId) {}

MpvMoviePlayer::~MpvMoviePlayer() { stop(); }

void MpvMoviePlayer::play(const std::string& url, const MovieOptions& options) {
    stop();
    const MpvApi* api = mpvApi();
    mpv_ = api ? api->create() : nullptr;
    if (!mpv_) {
        Log::info("No se pudo abrir el reproductor de vídeo.");
        return;
    }
    auto set = [&](const char* name, const std::string& value) { api->setOptionString(mpv_, name, value.c_str()); };
    if (windowId_) set("wid", std::to_string(windowId_));
    else set("fullscreen", "yes");
    set("force-window", "yes");
    set("background", hexColor(options.background));
    set("keepaspect", options.scaling == MovieScaling::Fill ? "no" : "yes");
    if (options.scaling == MovieScaling::AspectFill) set("panscan", "1.0");
    set("osc", options.controls == MovieControls::Hidden ? "no" : "yes");
    set("script-opts", "osc-windowcontrols=yes,osc-visibility=auto");
    set("input-default-bindings", "yes");
    set("input-vo-keyboard", "yes");
    set("ytdl", "no");
    set("tls-verify", "yes");
    if (!caFile_.empty()) set("tls-ca-file", caFile_);
    set("idle", "no");
    set("keep-open", "no");
    set("config", "no");  // the user's own mpv settings do not apply inside the app
    if (api->initialize(mpv_) < 0) {
        Log::info("No se pudo iniciar el reproductor de vídeo.");
        stop();
        return;
    }
    api->commandString(mpv_, "keybind ESC quit");
    api->commandString(mpv_, "keybind BS quit");
    const char* command[] = {"loadfile", url.c_str(), nullptr};
    if (api->command(mpv_, command) < 0) {
        Log::info("El reproductor no puede abrir: " + url);
        stop();
    }
}

void MpvMoviePlayer::poll() {
    while (mpv_) {
        mpv_event* e = mpvApi()->waitEvent(mpv_, 0);
        if (e->event_id == MPV_EVENT_NONE) return;
        if (e->event_id == MPV_EVENT_END_FILE) {
            auto* end = static_cast<mpv_event_end_file*>(e->data);
            if (end && end->reason == MPV_END_FILE_REASON_ERROR)
                Log::info(std::string("El vídeo no se pudo reproducir: ") + mpvApi()->errorString(end->error));
            stop();
        } else if (e->event_id == MPV_EVENT_SHUTDOWN) {
            stop();
        }
    }
}

void MpvMoviePlayer::stop() {
    if (!mpv_) return;
    mpvApi()->terminateDestroy(mpv_);
    mpv_ = nullptr;
    Log::info("Fin del vídeo.");
}

}  // namespace cz
