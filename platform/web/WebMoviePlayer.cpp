/*
 * Forwards each player call to a C function of bridge.js and keeps no state of its own, so whether
 * a movie is playing or has failed is asked of the page at each call.
 */
#include "WebMoviePlayer.h"

extern "C" {  // bridge.js
void cz_movie_play(const char* url);
int cz_movie_playing();
void cz_movie_stop();
void cz_movie_pause(int paused);
void cz_movie_restart();
void cz_movie_captions(int shown);
void cz_movie_area(float x, float y, float w, float h);
int cz_movie_take_failure();
}

namespace cz {

// Only the address reaches the bridge; the options have no effect in this player.
void WebMoviePlayer::play(const std::string& url, const MovieOptions&) { cz_movie_play(url.c_str()); }

bool WebMoviePlayer::playing() const { return cz_movie_playing() != 0; }

void WebMoviePlayer::stop() { cz_movie_stop(); }

// The bridge takes its flags as int, hence 1 or 0.
void WebMoviePlayer::setPaused(bool paused) { cz_movie_pause(paused ? 1 : 0); }

void WebMoviePlayer::restart() { cz_movie_restart(); }

void WebMoviePlayer::setCaptions(bool shown) { cz_movie_captions(shown ? 1 : 0); }

void WebMoviePlayer::setArea(const Rect& area) { cz_movie_area(area.x, area.y, area.w, area.h); }

bool WebMoviePlayer::takeFailure() { return cz_movie_take_failure() != 0; }

}  // namespace cz
