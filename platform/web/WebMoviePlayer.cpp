#include "WebMoviePlayer.h"

extern "C" {
void cz_movie_play(const char* url);
int cz_movie_playing();
void cz_movie_stop();
}

namespace cz {

void WebMoviePlayer::play(const std::string& url, const MovieOptions&) { cz_movie_play(url.c_str()); }

bool WebMoviePlayer::playing() const { return cz_movie_playing() != 0; }

void WebMoviePlayer::stop() { cz_movie_stop(); }

}  // namespace cz
