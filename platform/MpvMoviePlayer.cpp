#include "MpvMoviePlayer.h"

#include <mpv/client.h>

#include <cstdio>

#include "engine/Log.h"

namespace cz {

namespace {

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
    mpv_ = mpv_create();
    if (!mpv_) {
        Log::info("No se pudo abrir el reproductor de vídeo.");
        return;
    }
    auto set = [&](const char* name, const std::string& value) { mpv_set_option_string(mpv_, name, value.c_str()); };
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
    if (mpv_initialize(mpv_) < 0) {
        Log::info("No se pudo iniciar el reproductor de vídeo.");
        stop();
        return;
    }
    mpv_command_string(mpv_, "keybind ESC quit");
    mpv_command_string(mpv_, "keybind BS quit");
    const char* command[] = {"loadfile", url.c_str(), nullptr};
    if (mpv_command(mpv_, command) < 0) {
        Log::info("El reproductor no puede abrir: " + url);
        stop();
    }
}

void MpvMoviePlayer::poll() {
    while (mpv_) {
        mpv_event* e = mpv_wait_event(mpv_, 0);
        if (e->event_id == MPV_EVENT_NONE) return;
        if (e->event_id == MPV_EVENT_END_FILE) {
            auto* end = static_cast<mpv_event_end_file*>(e->data);
            if (end && end->reason == MPV_END_FILE_REASON_ERROR)
                Log::info(std::string("El vídeo no se pudo reproducir: ") + mpv_error_string(end->error));
            stop();
        } else if (e->event_id == MPV_EVENT_SHUTDOWN) {
            stop();
        }
    }
}

void MpvMoviePlayer::stop() {
    if (!mpv_) return;
    mpv_terminate_destroy(mpv_);
    mpv_ = nullptr;
    Log::info("Fin del vídeo.");
}

}  // namespace cz
