#pragma once
// The audio player widget of the karaoke, stories and prayers screens (assets/widgets/AudioPlayer.json):
// Play / Pause / Stop, a progress bar that shows the position and seeks when dragged and
// released, a loading look while a clip loads, and a CD picture that turns in continuous mode.
// It plays one clip at a time through the AudioSource on its own object and announces what
// happens through four class-level events.
//
// Screen data: songProgressBar (a horizontal ScrollBar; press -> downSongProgressBar, release ->
// upSongProgressBar), btnPlay, btnPause, btnStop (buttons whose sprite is tinted with the level's
// top-bar colour), btnPlayBlockedSprite, btnPauseBlockedSprite, btnStopBlockedSprite (overlays
// shown while loading), lblLoading, CDImage (its button -> clickCD), lblCDMode.
//
// The end of a song is when the audio has played to its end. A path that names no clip is logged
// once per load ("No hay audio en ..."); the player then has no clip.

#include <functional>
#include <string>

#include "engine/AudioSource.h"
#include "engine/Event.h"
#include "engine/TypeRegistry.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollBar.h"

namespace cz {

class KaraokePlayerController : public Component {
public:
    ScrollBar* songProgressBar = nullptr;
    GameObject* btnPlay = nullptr;
    GameObject* btnPause = nullptr;
    GameObject* btnStop = nullptr;
    GameObject* btnPlayBlockedSprite = nullptr;
    GameObject* btnPauseBlockedSprite = nullptr;
    GameObject* btnStopBlockedSprite = nullptr;
    Label* lblLoading = nullptr;
    GameObject* CDImage = nullptr;
    Label* lblCDMode = nullptr;

    // ---- Class-level events (seconds of audio) -----------------------------------------------
    static inline Event<float> onPlayerPlay;   // playback started, or a seek while playing
    static inline Event<float> onPlayerPause;
    static inline Event<> onPlayerStop;         // every stop while a clip is set, the song's end too
    static inline Event<> onPlayerSongFinished;  // right after the stop at the end of a song

    // ---- What the screens call ---------------------------------------------------------------
    /// Loads the clip at a packaged path ("KaraokeSongs/Karaoke1_1") after 0.5 s of the loading look.
    void SetSong(const std::string& songPath);
    /// The load itself, a timed sequence; calls `finished(true)` at its end.
    Sequence SetSong(std::string songPath, std::function<void(bool)> finished);
    void Play();
    void PausePlayer();
    void StopPlayer();
    void setCDMode(bool value) { CDModeOn = value; }
    bool isCDModeOn() const { return CDModeOn; }

    // ---- Handlers of its own buttons and bar -------------------------------------------------
    Sequence clickPlay(GameObject* item);
    Sequence clickPause(GameObject* item);
    Sequence clickStop(GameObject* item);
    Sequence clickCD(GameObject* item);
    void downSongProgressBar(GameObject*);
    void upSongProgressBar(GameObject*);

    // ---- State -------------------------------------------------------------------------------
    /// Where the audio is, seconds.
    float audioTime() const;
    /// The audio time the frame being made now should show: while the recording plays, a frame
    /// stays on screen until the next one, so it shows what is heard a little ahead (0.4 of the
    /// recent frame time, at most 20 ms); what it lights is then at most that early and at most
    /// the rest of a frame late. Paused or stopped, where the audio is.
    float shownTime() const;
    static constexpr float kMostShownAhead = 0.020f;
    bool isPlaying() const { return playing; }
    bool isBlocked() const { return blocked; }
    bool isSliding() const { return sliding; }
    bool hasFinished() const { return songFinished; }
    float elapsed() const { return timeSongElapsed; }
    AudioSource* source() const { return audioSource; }

    void start() override;
    void update() override;
    bool animating() const override { return playing || CDModeOn; }  // the progress bar, the turning CD
    /// Hidden (inside a panel that closes), the player stops with its audio: Play shown, the bar
    /// and the time at 0, no event; a load under way is dropped. The next Play starts at 0.
    void onDisable() override;

    static void describe(Describer<KaraokePlayerController>& d);

private:
    /// A media button's tap: ignored while loading; the secondary click, 0.3 s, then the action.
    Sequence tap(GameObject* item, void (KaraokePlayerController::*action)());
    void updateCDMode() { CDModeOn = !CDModeOn; }
    void showAsBlocked(bool blockedLook);
    void showPlayButton(bool play);
    void finishSong();

    AudioSource* audioSource = nullptr;
    bool sliding = false;
    bool loadingSong = false;
    float timeSongElapsed = 0;
    bool blocked = false;
    bool songFinished = false;
    bool CDModeOn = false;
    bool playing = false;
};

}  // namespace cz
