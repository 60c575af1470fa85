#pragma once
// An audio player on a scene object: plays one clip at a time through one voice of the audio
// device, which keeps the clip's position (seconds). Without an audio device or a clip it stays
// silent, at 0 s.
//
// Two ways to play, named for where they start: playFromStart() (a click sound, a new song)
// and playFromPosition() (a player's Play, which goes on from a pause or a seek, and leaves a
// clip that already plays as it is).

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Devices.h"
#include "engine/TypeRegistry.h"

namespace cz {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    bool playOnStart = false;  // play the clip from the start as soon as the component starts

    /// Sets the clip (loaded by the caller as a sound or as music), stopped at 0 s.
    void setClip(ClipId clip);
    ClipId clip() const { return clip_; }
    /// Plays the clip from 0 s, whatever the position was.
    void playFromStart();
    /// Plays from the current position: where a pause left it or a seek put it (0 at first);
    /// a clip that plays goes on.
    void playFromPosition();
    void pause();
    void stop();
    bool isPlaying() const;
    /// Playback position, seconds.
    double time() const;
    /// Moves the position: a playing clip goes on from there, a paused or stopped one starts
    /// there at the next playFromPosition().
    void setTime(double seconds);
    /// Length of the clip, seconds (0 without a clip).
    double clipLength() const;

    void start() override {
        if (playOnStart) playFromStart();
    }
    void onDisable() override { stop(); }
    void collectAssets(AssetsInUse& inUse) const override { inUse.clips.insert(clip_); }

    static void describe(Describer<AudioSource>& d) { d.field("playOnStart", &AudioSource::playOnStart); }

private:
    VoiceId voice();
    ClipId clip_ = 0;
    VoiceId voice_ = 0;
};

}  // namespace cz
