#pragma once
// The movie player on libmpv, for children: the film is drawn into a window of the app's own
// (a child of its window, over the part of the view the app gives it), letterboxed in black,
// with nothing of mpv's own on screen (no on-screen controller, title, file name, window
// buttons, playlist or track menus) and none of its key or mouse bindings: the app draws its
// own controls around the film and takes every key (where the app's window takes no child
// window, as on Wayland, the film covers the screen in mpv's own window, and Escape, Backspace
// and the space bar are the only keys it takes). TLS is verified against the app's CA file,
// streams are https only and follow no redirect (so none to plain http), there are no web-video
// helpers.
//
// One mpv instance serves every film of a run: it is made at the first film and ended with the
// player. Starting and ending mpv's video output again for each film (its X11 connection, its
// probing of the graphics drivers) raced with the libraries it probes and broke its X11
// connection, which Xlib answers by ending the whole process.

#include <string>

#include "engine/MoviePlayer.h"

struct mpv_handle;

namespace cz {

/// Where the film is drawn: a native child window of the app's window, kept over a part of the
/// view through resizes and full screen.
class MovieWindowHost {
public:
    virtual ~MovieWindowHost() = default;
    /// Shows the film's window over `area` (world rectangle, design pixels) of the view, made
    /// at the first call and moved or resized at the next ones; its native id, 0 where none.
    virtual long long showMovieWindow(const Rect& area) = 0;
    /// Hides the film's window (it is kept for the next film).
    virtual void hideMovieWindow() = 0;
};

class MpvMoviePlayer : public MoviePlayer {
public:
    /// `host`: where films are drawn; null plays them with no picture (sound only), as tests do.
    MpvMoviePlayer(std::string caFile, MovieWindowHost* host);
    ~MpvMoviePlayer() override;
    MpvMoviePlayer(const MpvMoviePlayer&) = delete;
    MpvMoviePlayer& operator=(const MpvMoviePlayer&) = delete;

    void play(const std::string& url, const MovieOptions& options) override;
    bool playing() const override { return playing_; }
    void stop() override;
    void setPaused(bool paused) override;
    void restart() override;
    void setCaptions(bool shown) override;
    void setArea(const Rect& area) override;
    bool takeFailure() override;
    /// Handles the player's events (a film's end or failure) and keeps its window over the
    /// area; call once per frame.
    void poll();

private:
    bool start(const MovieOptions& options);
    void setProperty(const char* name, const std::string& value);
    void filmEnded();

    std::string caFile_;
    MovieWindowHost* host_;
    mpv_handle* mpv_ = nullptr;
    bool playing_ = false;
    bool failed_ = false;
    bool captions_ = false;
    bool ownWindow_ = false;  // mpv's own full-screen window: the app's window takes no child
    Rect area_{0, 0, kDesignWidth, kDesignHeight};
    long long currentEntry_ = -1;  // mpv's playlist entry of the film that plays
};

}  // namespace cz
