#include "KaraokeSongController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "common/KaraokePlayerController.h"
#include "common/TimeText.h"

namespace cz {

void KaraokeSongController::loadSongForKaraoke(const std::string& songFileName) {
    auto song = std::make_unique<KaraokeSong>();
    song->dictLyrics = &KaraokeLyrics::getLyricsForSong(songFileName);
    for (const auto& [time, line] : *song->dictLyrics) song->listKeys.push_back(time);
    thisSong = std::move(song);
}

std::vector<std::string> KaraokeSongController::getFirstLyricLines(int numLyricsLinesToGet) const {
    std::vector<std::string> lines(size_t(std::max(0, numLyricsLinesToGet)));
    if (!thisSong) return lines;
    for (size_t i = 0; i < lines.size() && i < thisSong->listKeys.size(); ++i) lines[i] = (*thisSong->dictLyrics)[i].second;
    return lines;
}

void KaraokeSongController::onEnable() {
    KaraokePlayerController::onPlayerPlay.subscribe(this, [this](float t) { onPlayerPlay(t); });
    KaraokePlayerController::onPlayerPause.subscribe(this, [this](float t) { onPlayerPause(t); });
    KaraokePlayerController::onPlayerStop.subscribe(this, [this] { onPlayerStop(); });
}

void KaraokeSongController::onDisable() {
    KaraokePlayerController::onPlayerPlay.unsubscribe(this);
    KaraokePlayerController::onPlayerPause.unsubscribe(this);
    KaraokePlayerController::onPlayerStop.unsubscribe(this);
}

void KaraokeSongController::onPlayerPlay(float time) {
    Log::info("Play en el player. Time: " + floatText(time));
    playing = true;
    timePlaying = time;
}

void KaraokeSongController::onPlayerPause(float) {
    Log::info("Pause en el player...");
    playing = false;
}

void KaraokeSongController::onPlayerStop() {
    Log::info("Stop en el player...");
    playing = false;
    timePlaying = 0;
    onLyricUpdated.raise({"", "", ""});
}

void KaraokeSongController::update() {
    if (!playing || !thisSong) return;
    if (audioPlayer) timePlaying = audioPlayer->audioTime();
    for (float key : thisSong->listKeys) {
        if (key > timePlaying) break;
        currentKey = key;
    }
    if (currentKey > 0 && currentKey != lastKey) {
        lastKey = currentKey;
        if (const std::string* lyric = thisSong->dictLyrics->find(currentKey)) updateLyricLines(*lyric, currentKey);
        else Log::info("No se ha encontrado la letra para la clave: " + floatText(currentKey));
    }
    if (!audioPlayer) timePlaying += Engine::current()->clock().smoothedFrameTime();
}

void KaraokeSongController::updateLyricLines(const std::string& lyric, float key) {
    const auto& keys = thisSong->listKeys;
    const auto found = std::find(keys.begin(), keys.end(), key);
    const long index = found == keys.end() ? -1 : long(found - keys.begin());
    const long count = long(keys.size());
    const std::string next = index < count - 1 ? (*thisSong->dictLyrics)[size_t(index + 1)].second : "";
    const std::string afterNext = index < count - 2 ? (*thisSong->dictLyrics)[size_t(index + 2)].second : "";
    if (onLyricUpdated.size() == 0) return;
    onLyricUpdated.raise({lyric, next, afterNext});
}

}  // namespace cz
