#pragma once
// An audio player on a scene object: plays one clip at a time through the audio device.
// Positions are in seconds. Without an audio device or a clip it stays silent.
//
// Two ways to play, named for where they start: playFromStart() (a click sound, a new song)
// and playFromPosition() (a player's Play, which goes on from a pause or a seek).

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Devices.h"
#include "engine/TypeRegistry.h"

namespace cz {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    bool playOnStart = false;  // play the clip from the start as soon as the component starts

    void setClip(ClipId clip);
    ClipId clip() const { return clip_; }
    /// Plays the clip from 0 s, whatever the position was.
    void playFromStart();
    /// Plays from the current position: where a pause left it or a seek put it (0 at first).
    void playFromPosition();
    void pause();
    void stop();
    bool isPlaying() const;
    /// Playback position, seconds.
    double time() const;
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
    double pausedAt_ = 0;
};

}  // namespace cz
