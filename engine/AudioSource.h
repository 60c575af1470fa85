#pragma once
// An audio player on a scene object: plays one clip at a time through the audio device.
// Positions are in seconds. Without an audio device or a clip it stays silent.

#include "engine/Component.h"
#include "engine/Devices.h"
#include "engine/TypeRegistry.h"

namespace cz {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    bool playOnStart = false;  // play the clip as soon as the component starts

    void setClip(ClipId clip);
    ClipId clip() const { return clip_; }
    /// Plays the clip from the start.
    void play();
    /// Plays from the current position (after pause), or from the start.
    void resume();
    void pause();
    void stop();
    bool isPlaying() const;
    /// Playback position, seconds.
    double time() const;
    void setTime(double seconds);
    /// Length of the clip, seconds (0 without a clip).
    double clipLength() const;

    void start() override {
        if (playOnStart) play();
    }
    void onDisable() override { stop(); }

    static void describe(Describer<AudioSource>& d) { d.field("playOnStart", &AudioSource::playOnStart); }

private:
    VoiceId voice();
    ClipId clip_ = 0;
    VoiceId voice_ = 0;
    double pausedAt_ = 0;
};

}  // namespace cz
