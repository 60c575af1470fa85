/*
 * Turns the playback position into lyric events. The player's events set playing and timePlaying;
 * while playing, update() reads the position, looks for the last line whose time has come and
 * announces it when it changes, then updateLitWords does the same for the words. Both work on
 * thisSong, where an index names the same line in listKeys, dictLyrics and wordTimes.
 */
#include "KaraokeSongController.h"

#include <algorithm>

#include "common/KaraokePlayerController.h"
#include "common/ReadAlongTimes.h"
#include "common/TimeText.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace cz {

void KaraokeSongController::loadSongForKaraoke(const std::string& songFileName) {
    auto song = std::make_unique<KaraokeSong>();
    song->dictLyrics = &KaraokeLyrics::getLyricsForSong(songFileName);
    for (const auto& [time, line] : *song->dictLyrics) song->listKeys.push_back(time);
    song->wordTimes = KaraokeLyrics::wordTimesOfSong(KaraokeLyrics::kSongsFolder + "/" +
                                                         KaraokeLyrics::recordingOfSong(songFileName),
                                                     *song->dictLyrics);
    thisSong = std::move(song);
    // litLine indexes the old song's table and could lie past the end of a shorter one, so it goes
    // back to none with the song.
    litLine = -1;
    litSoFar = 0;
}

std::vector<std::string> KaraokeSongController::getFirstLyricLines(int numLyricsLinesToGet) const {
    // The floor at 0 matters: a negative count cast to size_t would ask for a huge vector.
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
    litLine = -1;
    litSoFar = 0;
    onLyricUpdated.raise({"", "", ""});
}

void KaraokeSongController::update() {
    if (!playing || !thisSong) return;
    if (audioPlayer) timePlaying = audioPlayer->shownTime();
    // Relies on ascending keys: with lines at 5, 9 and 14 s, position 10.2 stops at 14 and leaves
    // 9. Before the first line currentKey keeps its value.
    for (float key : thisSong->listKeys) {
        if (key > timePlaying) break;
        currentKey = key;
    }
    if (currentKey > 0 && currentKey != lastKey) {
        lastKey = currentKey;
        if (const std::string* lyric = thisSong->dictLyrics->find(currentKey)) updateLyricLines(*lyric, currentKey);
        else Log::info("No se ha encontrado la letra para la clave: " + floatText(currentKey));
    }
    // Comes after the line update, so that the label already shows the new text when the screen
    // compares it with the lit line.
    updateLitWords();
    if (!audioPlayer) timePlaying += Engine::current()->clock().smoothedFrameTime();
}

void KaraokeSongController::updateLitWords() {
    long line = -1;
    for (size_t i = 0; i < thisSong->listKeys.size() && thisSong->listKeys[i] <= timePlaying; ++i) line = long(i);
    if (line < 0) {
        // Back before the first line (a seek): the line on screen stays, none of it sung yet.
        if (litLine >= 0 && litSoFar > 0) onWordsLit.raise((*thisSong->dictLyrics)[size_t(litLine)].second, 0);
        litSoFar = 0;
        return;
    }
    if (size_t(line) >= thisSong->wordTimes.size() || thisSong->wordTimes[size_t(line)].empty()) return;
    const std::string& text = (*thisSong->dictLyrics)[size_t(line)].second;
    // Counted in bytes, not letters: the ó of "canción" takes two in UTF-8, so the whole word is
    // 8.
    const size_t lit = litBytes(text, thisSong->wordTimes[size_t(line)], timePlaying);
    // Both must match: a new line with 0 bytes lit, like the one before, still has to be told.
    if (line == litLine && lit == litSoFar) return;
    litLine = line;
    litSoFar = lit;
    onWordsLit.raise(text, lit);
}

// Signed numbers keep count - 2 from wrapping on a one-line song. With three lines and the second
// current, next is the third and afterNext is empty, as 1 < 1 fails.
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
