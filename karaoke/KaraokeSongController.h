#pragma once
// The lyric timing engine: follows the song the player plays and, each time playback reaches a
// new timed line, announces the current line and the two after it (onLyricUpdated, three
// strings, "" where there is none). It learns about play, pause and stop through the player's
// class-level events, subscribed while enabled.
//
// Its position is the player's audio position, read every frame (screen data: audioPlayer), so a
// line is announced in the frame the audio reaches it, whatever the frames do; without a player
// it estimates the position from the smoothed frame time, re-synchronised on every play event.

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

    bool playing = false;
    std::unique_ptr<KaraokeSong> thisSong;
    float currentKey = 0;
    float lastKey = 0;
    float timePlaying = 0;
};

}  // namespace cz
