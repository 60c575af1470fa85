#pragma once
// Records every clip the app starts, by the packaged path it was loaded from ("Audios/pop"), and
// passes every call on to the device it wraps. The script driver reads the record.
//
//   AudioRecorder sounds(device);
//   Engine engine({.assets = &assets, .renderer = renderer, .audio = &sounds, ...});
//   sounds.setClipPaths([&](ClipId c) { return engine.assets().clipPath(c); });

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Devices.h"

namespace cz {

class AudioRecorder : public AudioDevice {
public:
    explicit AudioRecorder(AudioDevice& device) : device_(device) {}

    /// Names clips from now on (the engine's assets know the paths, and exist after the engine).
    void setClipPaths(std::function<std::string(ClipId)> pathOf) { pathOf_ = std::move(pathOf); }

    /// The packaged path of the clip of every play call, in order ("" when it has none). Taken
    /// at the call, so a clip freed later keeps its name here.
    std::vector<std::string> played;

    void play(VoiceId voice, ClipId clip, double fromSeconds) override {
        played.push_back(pathOf_ ? pathOf_(clip) : "");
        device_.play(voice, clip, fromSeconds);
    }
    ClipId loadClip(const Bytes& encoded, AudioKind kind) override { return device_.loadClip(encoded, kind); }
    double clipLength(ClipId clip) override { return device_.clipLength(clip); }
    void freeClip(ClipId clip) override { device_.freeClip(clip); }
    VoiceId createVoice() override { return device_.createVoice(); }
    void destroyVoice(VoiceId voice) override { device_.destroyVoice(voice); }
    void setClip(VoiceId voice, ClipId clip) override { device_.setClip(voice, clip); }
    void pause(VoiceId voice) override { device_.pause(voice); }
    void stop(VoiceId voice) override { device_.stop(voice); }
    double position(VoiceId voice) override { return device_.position(voice); }
    void setPosition(VoiceId voice, double seconds) override { device_.setPosition(voice, seconds); }
    bool isPlaying(VoiceId voice) override { return device_.isPlaying(voice); }
    void advance(double frameSeconds) override { device_.advance(frameSeconds); }
    void setSuspended(bool suspended) override { device_.setSuspended(suspended); }
    void rest() override { device_.rest(); }

private:
    AudioDevice& device_;
    std::function<std::string(ClipId)> pathOf_;
};

}  // namespace cz
