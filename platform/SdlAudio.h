#pragma once
// The engine's audio device: a small mixer on one SDL audio stream. Music (songs, narrations)
// plays one at a time, an OGG decoded from its bytes while it sounds, with position, seek and
// length; sounds (clicks, effects) are decoded whole and overlap, kMaxSounds at most (Devices.h).
// OGG Vorbis is decoded with libvorbisfile, opened with the first OGG clip; WAV with SDL. With no
// sound device it falls back to SDL's dummy driver, logs one line and keeps running.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Devices.h"

namespace cz {

class SdlAudio : public AudioDevice {
public:
    /// A resting app that stays silent for `closeAfterRestSeconds` gives the sound card back
    /// (its stream's thread wakes for every buffer even while paused); the next sound opens it
    /// again.
    /// `outputLatency`, when given, is taken instead of what the driver is known to add (tests).
    explicit SdlAudio(double closeAfterRestSeconds = 3, std::optional<double> outputLatency = {});
    ~SdlAudio() override;

    ClipId loadClip(const Bytes& encoded, AudioKind kind) override;
    double clipLength(ClipId clip) override;
    void freeClip(ClipId clip) override;
    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void setClip(VoiceId voice, ClipId clip) override;
    void play(VoiceId voice, ClipId clip, double fromSeconds) override;
    void pause(VoiceId voice) override;
    void stop(VoiceId voice) override;
    double position(VoiceId voice) override;
    void setPosition(VoiceId voice, double seconds) override;
    bool isPlaying(VoiceId voice) override;
    void setSuspended(bool suspended) override;
    /// While nothing sounds, pauses the sound card's stream, and closes it once the app has
    /// rested silently for the time given at construction. Called again while the app rests.
    void rest() override;

    /// The frames per second the mixer hands to the sound card.
    static constexpr int kRate = 44100;
    /// Seconds from the mixer handing a buffer over to its first frame being heard, for SDL's
    /// `driver` with buffers of `bufferFrames` at `rate`. The voices' positions are what is
    /// heard now: the mixer's less this (see the .cpp for each driver's figure).
    static double outputLatency(std::string_view driver, int bufferFrames, int rate);
    /// The latency of the stream open now (0 before the first clip opens it).
    double outputLatency() const;
    /// Called on the audio thread with every buffer handed to the sound card: `frames` stereo
    /// frames, interleaved (for measuring and checking what is heard).
    void setMixObserver(std::function<void(const float* samples, int frames)> observer);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cz
