#include "MpvMoviePlayer.h"

#include <fcntl.h>
#include <mpv/client.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "SharedLibrary.h"
#include "engine/Log.h"

namespace cz {

namespace {

// libmpv and the two hundred libraries it brings are loaded when the first movie plays.
#define MPV_FUNCTIONS(X)                                                                        \
    X(mpv_create) X(mpv_set_option_string) X(mpv_initialize) X(mpv_command_string) X(mpv_command) \
    X(mpv_wait_event) X(mpv_error_string) X(mpv_terminate_destroy)
struct MpvApi {
    CZ_LIBRARY_FIELDS(MPV_FUNCTIONS)
};

/// The loaded library's functions, or null when it cannot be loaded (logged once).
const MpvApi* mpvApi() {
    static const MpvApi* api = []() -> const MpvApi* {
        static SharedLibrary library({"libmpv.so.2", "libmpv.so.1", "libmpv.so"});
        if (!library.loaded()) {
            Log::info("No se encuentra la biblioteca del reproductor de vídeo (libmpv): " + library.error());
            return nullptr;
        }
        static MpvApi loaded;
        CZ_LIBRARY_BIND_ALL(library, loaded, MPV_FUNCTIONS);
        if (!library.error().empty()) {
            Log::info("La biblioteca del reproductor de vídeo (libmpv) no tiene las funciones que se esperan.");
            return nullptr;
        }
        return &loaded;
    }();
    return api;
}

std::string hexColor(Color c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
    return text;
}

/// libmpv closes descriptor 0 when a player ends, whatever it was. The next player's X connection
/// then gets descriptor 0, and when that player ends it closes the connection under itself, and
/// Xlib ends the whole app ("X connection ... broken"): the second film a child closed ended the
/// app. Descriptor 0 is kept on /dev/null, so that no connection or file of ours ever gets it.
void keepDescriptorZeroTaken() {
    if (fcntl(0, F_GETFD) != -1 || errno != EBADF) return;
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd > 0) close(fd);  // another thread took 0 meanwhile: it is theirs
}

}  // namespace

MpvMoviePlayer::MpvMoviePlayer(std::string caFile, long long windowId) : caFile_(std::move(caFile)), windowId_(windowId) {}

MpvMoviePlayer::~MpvMoviePlayer() { stop(); }

void MpvMoviePlayer::play(const std::string& url, const MovieOptions& options) {
    stop();
    keepDescriptorZeroTaken();
    const MpvApi* api = mpvApi();
    mpv_ = api ? api->mpv_create() : nullptr;
    if (!mpv_) {
        Log::info("No se pudo abrir el reproductor de vídeo.");
        return;
    }
    auto set = [&](const char* name, const std::string& value) { api->mpv_set_option_string(mpv_, name, value.c_str()); };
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
    if (api->mpv_initialize(mpv_) < 0) {
        Log::info("No se pudo iniciar el reproductor de vídeo.");
        stop();
        return;
    }
    api->mpv_command_string(mpv_, "keybind ESC quit");
    api->mpv_command_string(mpv_, "keybind BS quit");
    const char* command[] = {"loadfile", url.c_str(), nullptr};
    if (api->mpv_command(mpv_, command) < 0) {
        Log::info("El reproductor no puede abrir: " + url);
        stop();
    }
}

void MpvMoviePlayer::poll() {
    while (mpv_) {
        mpv_event* e = mpvApi()->mpv_wait_event(mpv_, 0);
        if (e->event_id == MPV_EVENT_NONE) return;
        if (e->event_id == MPV_EVENT_END_FILE) {
            auto* end = static_cast<mpv_event_end_file*>(e->data);
            if (end && end->reason == MPV_END_FILE_REASON_ERROR)
                Log::info(std::string("El vídeo no se pudo reproducir: ") + mpvApi()->mpv_error_string(end->error));
            stop();
        } else if (e->event_id == MPV_EVENT_SHUTDOWN) {
            stop();
        }
    }
}

void MpvMoviePlayer::stop() {
    if (!mpv_) return;
    mpvApi()->mpv_terminate_destroy(mpv_);
    mpv_ = nullptr;
    keepDescriptorZeroTaken();
    Log::info("Fin del vídeo.");
}

}  // namespace cz
