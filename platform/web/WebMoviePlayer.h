#pragma once
// The browser build's movie player: an HTML <video> element over the canvas (web/shell.html
// draws its close control), playing a stored file or an https stream.

#include "engine/MoviePlayer.h"

namespace cz {

class WebMoviePlayer : public MoviePlayer {
public:
    void play(const std::string& url, const MovieOptions& options) override;
    bool playing() const override;
    void stop() override;
};

}  // namespace cz
