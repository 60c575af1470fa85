#include "WebMoviePlayer.h"

#include <emscripten.h>

extern "C" {
void cz_movie_play(const char* url);
int cz_movie_playing();
void cz_movie_stop();
}

namespace cz {

void WebMoviePlayer::play(const std::string& url, const MovieOptions&) { cz_movie_play(url.c_str()); }

bool WebMoviePlayer::playing() const { return cz_movie_playing() != 0; }

void WebMoviePlayer::stop() { cz_movie_stop(); }

// The page's player may offer more than playing and stopping; what it lacks is left alone.

void WebMoviePlayer::setPaused(bool paused) {
    EM_ASM({
        var m = Module.cantaluzMovie;
        if (m && m.pause) m.pause(!!$0);
    }, paused ? 1 : 0);
}

void WebMoviePlayer::restart() {
    EM_ASM({
        var m = Module.cantaluzMovie;
        if (m && m.restart) m.restart();
    });
}

void WebMoviePlayer::setCaptions(bool shown) {
    EM_ASM({
        var m = Module.cantaluzMovie;
        if (m && m.captions) m.captions(!!$0);
    }, shown ? 1 : 0);
}

void WebMoviePlayer::setArea(const Rect& area) {
    EM_ASM({
        var m = Module.cantaluzMovie;
        if (m && m.area) m.area($0, $1, $2, $3);
    }, area.x, area.y, area.w, area.h);
}

bool WebMoviePlayer::takeFailure() {
    return EM_ASM_INT({
        var m = Module.cantaluzMovie;
        return m && m.takeFailure && m.takeFailure() ? 1 : 0;
    }) != 0;
}

}  // namespace cz
