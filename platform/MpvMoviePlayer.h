#pragma once
// The full-screen movie player on libmpv, drawn into the app's own window (or a full-screen
// window of its own where it cannot be embedded): black background, the whole picture at its
// own aspect ratio, mpv's complete on-screen controls, TLS verified against the app's CA file,
// no web-video helpers. The movie ends at its end, with its close control, Escape or Back.

#include <string>

#include "engine/MoviePlayer.h"

struct mpv_handle;

namespace cz {

class MpvMoviePlayer : public MoviePlayer {
public:
    /// `windowId`: the native window to draw into (0: a full-screen window of mpv's own).
    MpvMoviePlayer(std::string caFile, long long windowId);
    ~MpvMoviePlayer() override;
    MpvMoviePlayer(const MpvMoviePlayer&) = delete;
    MpvMoviePlayer& operator=(const MpvMoviePlayer&) = delete;

    void play(const std::string& url, const MovieOptions& options) override;
    bool playing() const override { return mpv_ != nullptr; }
    void stop() override;
    /// Handles the player's events (its end); call once per loop while playing().
    void poll();

private:
    std::string caFile_;
    long long windowId_;
    mpv_handle* mpv_ = nullptr;
};

}  // namespace cz
