#pragma once
// A silent audio device driven by game time, for headless runs and tests: a playing voice's
// position advances by each frame's time and the voice stops at the end of its clip. Clip
// lengths are read from the OGG or WAV data.

#include <map>

#include "engine/Devices.h"

namespace cz {

class VirtualAudio : public AudioDevice {
public:
    ClipId loadClip(const Bytes& encoded) override;
    double clipLength(ClipId clip) override;
    void freeClip(ClipId clip) override;
    /// Number of clips loaded and not freed.
    size_t clipCount() const { return clips_.size(); }
    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void play(VoiceId voice, ClipId clip, double fromSeconds) override;
    void pause(VoiceId voice) override;
    void stop(VoiceId voice) override;
    double position(VoiceId voice) override;
    void setPosition(VoiceId voice, double seconds) override;
    bool isPlaying(VoiceId voice) override;
    void advance(double frameSeconds) override;

    /// Number of times any voice started playing (tests count click sounds with it).
    int playCount() const { return plays_; }
    /// The clip a voice last played.
    ClipId clipOf(VoiceId voice) const;

private:
    struct Voice {
        ClipId clip = 0;
        double position = 0;
        bool playing = false;
    };
    std::map<ClipId, double> clips_;  // length in seconds
    std::map<VoiceId, Voice> voices_;
    int nextClip_ = 1, nextVoice_ = 1, plays_ = 0;
};

}  // namespace cz
