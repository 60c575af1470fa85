#pragma once
// The lyric timing engine: follows the song the player plays and, each time playback reaches a
// new timed line, announces the current line and the two after it (onLyricUpdated, three
// strings, "" where there is none). It learns about play, pause and stop through the player's
// class-level events, subscribed while enabled.
//
// Its position is the player's audio position, read every frame (screen data: audioPlayer), so a
// line is announced in the frame the audio reaches it, whatever the frames do; without a player
// it estimates the position from the smoothed frame time, re-synchronised on every play event.
//
// Where the recording brings its words' times (KaraokeLyrics::wordTimesOfSong), it also tells,
// whenever it changes, how much of the current line has been sung (onWordsLit: the line and its
// bytes lit, up to the end of the last word whose time has come), from the same position: so a
// seek, a pause and a resume keep the lit words with the audio.

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/TypeRegistry.h"
#include "karaoke/KaraokeLyrics.h"

namespace cz {

class KaraokePlayerController;

class KaraokeSongController : public Component {
public:
    KaraokePlayerController* audioPlayer = nullptr;  // the player whose audio the lines follow

    using LyricLines = std::vector<std::string>;
    static inline Event<const LyricLines&> onLyricUpdated;
    /// The current line's text and how many of its bytes are sung (0: none yet).
    static inline Event<const std::string&, size_t> onWordsLit;

    /// Follows the current level's lines of a song key; the play state and position stay as they are.
    void loadSongForKaraoke(const std::string& songFileName);
    /// The lines of the song's first `numLyricsLinesToGet` keys, "" past its end.
    std::vector<std::string> getFirstLyricLines(int numLyricsLinesToGet) const;
    /// The stop reaction: not playing, position 0, three empty lines announced.
    void stopKaraoke() { onPlayerStop(); }
    const KaraokeSong* GetSong() const { return thisSong.get(); }

    // ---- Reactions to the player ------------------------------------------------------------
    void onPlayerPlay(float time);
    void onPlayerPause(float time);
    void onPlayerStop();

    bool isPlaying() const { return playing; }
    float position() const { return timePlaying; }

    void onEnable() override;
    void onDisable() override;
    void update() override;
    bool animating() const override { return playing; }  // the lyrics follow the song

    static void describe(Describer<KaraokeSongController>& d) { d.field("audioPlayer", &KaraokeSongController::audioPlayer); }

private:
    void updateLyricLines(const std::string& lyric, float key);
    /// Tells the lit words of the line being sung when they changed.
    void updateLitWords();

    bool playing = false;
    std::unique_ptr<KaraokeSong> thisSong;
    float currentKey = 0;
    float lastKey = 0;
    float timePlaying = 0;
    long litLine = -1;  // the line whose words were told lit last (-1: none)
    size_t litSoFar = 0;
};

}  // namespace cz
