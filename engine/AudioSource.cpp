/*
 * Plays one clip through one voice of the current engine's audio device, and remembers a position
 * for resuming. Without an engine or a device, calls do no more than update the remembered state.
 */
#include "AudioSource.h"

#include "engine/Engine.h"

namespace cz {

namespace {
AudioDevice* device() {
    Engine* e = Engine::current();
    return e ? e->audio() : nullptr;
}
}  // namespace

AudioSource::~AudioSource() {
    if (AudioDevice* a = device(); a && voice_) a->destroyVoice(voice_);
}

VoiceId AudioSource::voice() {
    AudioDevice* a = device();
    // The voice is created on first play, so a source that never plays takes none.
    if (a && !voice_) voice_ = a->createVoice();
    return voice_;
}

void AudioSource::setClip(ClipId clip) {
    // Setting the same clip again leaves its playback and position untouched.
    if (clip_ == clip) return;
    stop();
    clip_ = clip;
    pausedAt_ = 0;
}

void AudioSource::playFromStart() {
    AudioDevice* a = device();
    if (!a || !clip_) return;
    pausedAt_ = 0;
    a->play(voice(), clip_, 0);
}

void AudioSource::playFromPosition() {
    AudioDevice* a = device();
    if (!a || !clip_) return;
    a->play(voice(), clip_, pausedAt_);
}

void AudioSource::pause() {
    AudioDevice* a = device();
    if (!a || !voice_) return;
    // Paused at 3.5 seconds, the clip resumes from 3.5 in playFromPosition(), while
    // playFromStart() resets it to 0.
    pausedAt_ = a->position(voice_);
    a->pause(voice_);
}

void AudioSource::stop() {
    AudioDevice* a = device();
    pausedAt_ = 0;
    if (a && voice_) a->stop(voice_);
}

bool AudioSource::isPlaying() const {
    AudioDevice* a = device();
    return a && voice_ && a->isPlaying(voice_);
}

double AudioSource::time() const {
    AudioDevice* a = device();
    if (!a || !voice_) return pausedAt_;
    return isPlaying() ? a->position(voice_) : pausedAt_;
}

void AudioSource::setTime(double seconds) {
    AudioDevice* a = device();
    pausedAt_ = seconds;
    // When nothing is playing, the new time is only remembered, for time() and the next
    // playFromPosition().
    if (a && voice_ && isPlaying()) a->setPosition(voice_, seconds);
}

double AudioSource::clipLength() const {
    AudioDevice* a = device();
    return a && clip_ ? a->clipLength(clip_) : 0;
}

}  // namespace cz
