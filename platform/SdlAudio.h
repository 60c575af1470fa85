#pragma once
// The engine's audio device on SDL_mixer: long clips play as music (one at a time, with
// position, seek and length), short clips as chunks on mixer channels. With no sound device it
// falls back to SDL's dummy driver, logs one line and keeps running.

#include <memory>

#include "engine/Devices.h"

namespace cz {

class SdlAudio : public AudioDevice {
public:
    SdlAudio();
    ~SdlAudio() override;

    ClipId loadClip(const Bytes& encoded) override;
    double clipLength(ClipId clip) override;
    void freeClip(ClipId clip) override;
    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void play(VoiceId voice, ClipId clip, double fromSeconds) override;
    void pause(VoiceId voice) override;
    void stop(VoiceId voice) override;
    double position(VoiceId voice) override;
    void setPosition(VoiceId voice, double seconds) override;
    bool isPlaying(VoiceId voice) override;
    void setSuspended(bool suspended) override;
    /// Pauses the sound card's stream while nothing sounds (SDL then stops calling the mixer).
    void rest() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cz
