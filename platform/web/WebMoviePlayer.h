#pragma once
// The browser build's movie player: an HTML <video> element over the canvas (web/shell.html
// holds it), playing a stored file or an https stream inside the area the app gives it.

#include "engine/MoviePlayer.h"

namespace cz {

class WebMoviePlayer : public MoviePlayer {
public:
    void play(const std::string& url, const MovieOptions& options) override;
    bool playing() const override;
    void stop() override;
    void setPaused(bool paused) override;
    void restart() override;
    void setCaptions(bool shown) override;
    void setArea(const Rect& area) override;
    bool takeFailure() override;
};

}  // namespace cz
