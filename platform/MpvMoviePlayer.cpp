#include "MpvMoviePlayer.h"

#include <fcntl.h>
#include <mpv/client.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "SharedLibrary.h"
#include "engine/Log.h"

namespace cz {

namespace {

// libmpv and the two hundred libraries it brings are loaded when the first movie plays.
// clang-format off: one function a line
#define MPV_FUNCTIONS(X)       \
    X(mpv_create)              \
    X(mpv_set_option_string)   \
    X(mpv_initialize)          \
    X(mpv_command_string)      \
    X(mpv_command)             \
    X(mpv_command_ret)         \
    X(mpv_free_node_contents)  \
    X(mpv_set_property_string) \
    X(mpv_wait_event)          \
    X(mpv_error_string)        \
    X(mpv_terminate_destroy)
// clang-format on
struct MpvApi {
    CZ_LIBRARY_FIELDS(MPV_FUNCTIONS)
};

/// The loaded library's functions, or null when it cannot be loaded (logged once).
const MpvApi* mpvApi() {
    // The static initializer runs once, so a failed load is remembered and later movies do not try
    // again. The library and its table are static too, which keeps the returned pointer valid.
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

// Expects components from 0 to 1; adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 =
// 128, written as 80.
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

MpvMoviePlayer::MpvMoviePlayer(std::string caFile, MovieWindowHost* host) : caFile_(std::move(caFile)), host_(host) {}

MpvMoviePlayer::~MpvMoviePlayer() {
    stop();
    // Before the app's window goes: mpv's own window lives inside the film's window.
    if (mpv_) mpvApi()->mpv_terminate_destroy(mpv_);
    keepDescriptorZeroTaken();
}

bool MpvMoviePlayer::start(const MovieOptions& options) {
    keepDescriptorZeroTaken();
    const MpvApi* api = mpvApi();
    mpv_ = api ? api->mpv_create() : nullptr;
    if (!mpv_) {
        Log::info("No se pudo abrir el reproductor de vídeo.");
        return false;
    }
    auto set = [&](const char* name, const std::string& value) { api->mpv_set_option_string(mpv_, name, value.c_str()); };
    set("config", "no");  // the user's own mpv settings do not apply inside the app
    const long long window = host_ ? host_->showMovieWindow(area_) : 0;
    // Where the app's window takes no child (not X11), the film covers the screen in mpv's own
    // window, which then takes the keys that close it (bound below).
    ownWindow_ = host_ && !window;
    if (window) {
        set("wid", std::to_string(window));
        // The drivers that open connections of their own to the X server and close them again
        // while mpv probes them (VDPAU, VA-API) stay out: OpenGL, else Xv, else plain X11.
        set("vo", "gpu,xv,x11");
        set("hwdec", "no");
        set("gpu-hwdec-interop", "no");
    } else if (ownWindow_) {
        set("fullscreen", "yes");
    } else {
        set("vo", "null");
    }
    // A machine without a sound card still shows the film (mpv ends a film whose sound output
    // fails to open as failed).
    set("ao", "pipewire,pulse,alsa,null");
    // The window stays between films: mpv's video output starts once for the whole run (its own
    // window closes between films: it would cover the app).
    set("force-window", window ? "yes" : "no");
    set("idle", "yes");
    set("keep-open", "no");
    set("background", hexColor(options.background));
    set("keepaspect", options.scaling == MovieScaling::Fill ? "no" : "yes");
    if (options.scaling == MovieScaling::AspectFill) set("panscan", "1.0");
    // Nothing of mpv's own on screen, and no keys or clicks of its own: the app's panel is the
    // only control a child sees or touches.
    set("osc", "no");
    set("osd-level", "0");
    set("osd-bar", "no");
    set("osd-on-seek", "no");
    set("load-scripts", "no");
    set("load-stats-overlay", "no");
    set("load-osd-console", "no");
    set("load-auto-profiles", "no");
    set("input-default-bindings", "no");
    set("input-vo-keyboard", ownWindow_ ? "yes" : "no");
    set("input-cursor", "no");
    set("input-terminal", "no");
    set("cursor-autohide", "no");
    set("title", "Cantaluz");
    set("terminal", "no");
    // SDL keeps the screen awake already; mpv's own screensaver calls on the X11 connection of
    // a second video output broke it.
    set("stop-screensaver", "no");
    set("ytdl", "no");
    set("tls-verify", "yes");
    if (!caFile_.empty()) set("tls-ca-file", caFile_);
    // Streams are https only, and follow no redirect: ffmpeg would follow one from https to
    // plain http (it opens the new address over the same tcp it opens https with), and the
    // catalogue's stream addresses are the films' own.
    set("stream-lavf-o", "protocol_whitelist=[https,tls,tcp,file,crypto,data],max_redirects=0");
    // Captions: the film's Spanish subtitle track, shown only when the caption button is on.
    set("slang", "spa,es");
    set("sid", "auto");
    set("sub-visibility", captions_ ? "yes" : "no");
    if (api->mpv_initialize(mpv_) < 0) {
        Log::info("No se pudo iniciar el reproductor de vídeo.");
        api->mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return false;
    }
    if (ownWindow_)
        for (const char* bind : {"keybind ESC stop", "keybind BS stop", "keybind SPACE cycle pause"})
            api->mpv_command_string(mpv_, bind);
    return true;
}

void MpvMoviePlayer::play(const std::string& url, const MovieOptions& options) {
    stop();
    failed_ = false;
    if (!mpv_ && !start(options)) {
        failed_ = true;
        filmEnded();
        return;
    }
    if (host_) host_->showMovieWindow(area_);
    setProperty("pause", "no");
    const char* command[] = {"loadfile", url.c_str(), "replace", nullptr};
    mpv_node result{};
    if (mpvApi()->mpv_command_ret(mpv_, command, &result) < 0) {
        Log::info("El reproductor no puede abrir: " + url);
        failed_ = true;
        filmEnded();
        return;
    }
    // The film's entry in mpv's playlist: the events of the films before it name theirs.
    currentEntry_ = -1;
    if (result.format == MPV_FORMAT_NODE_MAP)
        for (int i = 0; i < result.u.list->num; ++i)
            if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                result.u.list->values[i].format == MPV_FORMAT_INT64)
                currentEntry_ = result.u.list->values[i].u.int64;
    mpvApi()->mpv_free_node_contents(&result);
    playing_ = true;
}

void MpvMoviePlayer::setProperty(const char* name, const std::string& value) {
    if (mpv_) mpvApi()->mpv_set_property_string(mpv_, name, value.c_str());
}

void MpvMoviePlayer::filmEnded() {
    keepDescriptorZeroTaken();  // mpv may have closed it as the film ended
    if (playing_) Log::info("Fin del vídeo.");
    playing_ = false;
    if (host_) host_->hideMovieWindow();
}

void MpvMoviePlayer::stop() {
    if (!playing_) return;
    if (mpv_) mpvApi()->mpv_command_string(mpv_, "stop");
    filmEnded();
}

void MpvMoviePlayer::setPaused(bool paused) {
    if (playing_) setProperty("pause", paused ? "yes" : "no");
}

void MpvMoviePlayer::restart() {
    if (playing_ && mpv_) mpvApi()->mpv_command_string(mpv_, "seek 0 absolute exact");
}

void MpvMoviePlayer::setCaptions(bool shown) {
    captions_ = shown;
    setProperty("sub-visibility", shown ? "yes" : "no");
}

void MpvMoviePlayer::setArea(const Rect& area) {
    area_ = area;
    if (playing_ && host_) host_->showMovieWindow(area_);
}

bool MpvMoviePlayer::takeFailure() {
    const bool failed = failed_;
    failed_ = false;
    return failed;
}

void MpvMoviePlayer::poll() {
    if (!mpv_) return;
    // The window follows the view through resizes and full screen.
    if (playing_ && host_) host_->showMovieWindow(area_);
    while (mpv_) {
        mpv_event* e = mpvApi()->mpv_wait_event(mpv_, 0);
        if (e->event_id == MPV_EVENT_NONE) return;
        if (e->event_id == MPV_EVENT_END_FILE) {
            auto* end = static_cast<mpv_event_end_file*>(e->data);
            // Only the end of the film that plays now: one stopped or replaced here ends later
            // (a libmpv that names no entries: every end but a stop is this one's).
            const bool thisFilm = end && (currentEntry_ < 0 ? end->reason != MPV_END_FILE_REASON_STOP
                                                            : end->playlist_entry_id == currentEntry_);
            if (!thisFilm || !playing_) continue;
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                Log::info(std::string("El vídeo no se pudo reproducir: ") + mpvApi()->mpv_error_string(end->error));
                failed_ = true;
            }
            filmEnded();
        } else if (e->event_id == MPV_EVENT_SHUTDOWN) {
            filmEnded();
            mpvApi()->mpv_terminate_destroy(mpv_);
            mpv_ = nullptr;
        }
    }
}

}  // namespace cz
