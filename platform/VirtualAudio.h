#pragma once
// A silent audio device driven by game time, for headless runs and tests: a playing voice's
// position advances by each frame's time and the voice stops at the end of its clip. Clip
// lengths are read from the OGG or WAV data. It follows the mixer's policy (Devices.h): one
// music at a time, kMaxSounds sounds at once.

#include <map>

#include "engine/Devices.h"

namespace cz {

class VirtualAudio : public AudioDevice {
public:
    ClipId loadClip(const Bytes& encoded, AudioKind kind) override;
    double clipLength(ClipId clip) override;
    void freeClip(ClipId clip) override;
    /// Number of clips loaded and not freed.
    size_t clipCount() const { return clips_.size(); }
    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void setClip(VoiceId voice, ClipId clip) override;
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
    struct Clip {
        double length = 0;  // seconds
        AudioKind kind = AudioKind::Sound;
    };
    struct Voice {
        ClipId clip = 0;
        double position = 0;
        bool playing = false;
    };
    bool isMusic(const Voice& v) const;
    std::map<ClipId, Clip> clips_;
    std::map<VoiceId, Voice> voices_;
    int nextClip_ = 1, nextVoice_ = 1, plays_ = 0;
};

}  // namespace cz
