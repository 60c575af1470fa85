/*
 * Plays one clip through a voice created on first need. The device is looked up again on each call
 * through the current engine, so without an engine or a device nothing plays and the queries give
 * false or 0.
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
    if (a && !voice_) voice_ = a->createVoice();
    return voice_;
}

void AudioSource::setClip(ClipId clip) {
    // Setting the same clip again leaves playback and position alone.
    if (clip_ == clip) return;
    clip_ = clip;
    // Clearing the clip reaches an existing voice but does not create one.
    if (AudioDevice* a = device(); a && (clip_ || voice_)) a->setClip(voice(), clip_);
}

void AudioSource::playFromStart() {
    AudioDevice* a = device();
    if (!a || !clip_) return;
    a->play(voice(), clip_, 0);
}

void AudioSource::playFromPosition() {
    AudioDevice* a = device();
    if (!a || !clip_ || isPlaying()) return;
    a->play(voice(), clip_, a->position(voice()));
}

void AudioSource::pause() {
    AudioDevice* a = device();
    if (a && voice_) a->pause(voice_);
}

void AudioSource::stop() {
    AudioDevice* a = device();
    if (a && voice_) a->stop(voice_);
}

bool AudioSource::isPlaying() const {
    AudioDevice* a = device();
    return a && voice_ && a->isPlaying(voice_);
}

double AudioSource::time() const {
    AudioDevice* a = device();
    return a && voice_ ? a->position(voice_) : 0;
}

void AudioSource::setTime(double seconds) {
    AudioDevice* a = device();
    // voice() creates the voice if there is none yet, so the seek has one to act on.
    if (a && clip_) a->setPosition(voice(), seconds);
}

double AudioSource::clipLength() const {
    AudioDevice* a = device();
    return a && clip_ ? a->clipLength(clip_) : 0;
}

}  // namespace cz
