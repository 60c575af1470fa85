/*
 * Models playback with two maps: clips reduced to a length and a kind, and voices holding a clip
 * id, a position and a playing flag. play() sets a voice going, advance() moves it on by each
 * frame's time, and settle() is the shared rule that clamps a position and ends a voice at its
 * clip's end. Ids count up from 1, so 0 stands for no clip, and a call naming an unknown voice
 * changes nothing and returns zero or false.
 */
#include "VirtualAudio.h"

#include <algorithm>

#include "OggInfo.h"
#include "engine/MainThread.h"

namespace cz {

namespace {
// A voice at the end of its clip has finished, as a real one stops when its data runs out.
void settle(double length, double& position, bool& playing) {
    // With length 2.0, a position of 2.3 becomes 2.0 and the voice stops. A voice without a clip
    // has length 0, so it ends at position 0, stopped.
    position = std::clamp(position, 0.0, length);
    if (position >= length) playing = false;
}
}  // namespace

ClipId VirtualAudio::loadClip(const Bytes& encoded, AudioKind kind) {
    CZ_MAIN_THREAD_GUARD();
    const std::optional<double> length = audioLengthSeconds(encoded);
    // Data whose length can't be read gives id 0 and uses up no id.
    if (!length) return 0;
    const ClipId id = nextClip_++;
    clips_[id] = {*length, kind};
    return id;
}

double VirtualAudio::clipLength(ClipId clip) {
    CZ_MAIN_THREAD_GUARD();
    auto it = clips_.find(clip);
    return it == clips_.end() ? 0 : it->second.length;
}

void VirtualAudio::freeClip(ClipId clip) {
    CZ_MAIN_THREAD_GUARD();
    clips_.erase(clip);
    // Voices outlive their clip: those holding it are emptied and stopped, but their ids stay
    // valid.
    for (auto& [id, v] : voices_)
        if (v.clip == clip) v = Voice{};
}

VoiceId VirtualAudio::createVoice() {
    CZ_MAIN_THREAD_GUARD();
    const VoiceId id = nextVoice_++;
    voices_[id] = Voice{};
    return id;
}

void VirtualAudio::destroyVoice(VoiceId voice) { voices_.erase(voice); }

void VirtualAudio::setClip(VoiceId voice, ClipId clip) {
    CZ_MAIN_THREAD_GUARD();
    auto it = voices_.find(voice);
    // Replacing the whole voice also stops and rewinds it; an unknown clip is stored as 0.
    if (it != voices_.end()) it->second = Voice{clips_.count(clip) ? clip : 0, 0, false};
}

bool VirtualAudio::isMusic(const Voice& v) const {
    auto it = clips_.find(v.clip);
    return it != clips_.end() && it->second.kind == AudioKind::Music;
}

void VirtualAudio::play(VoiceId voice, ClipId clip, double fromSeconds) {
    CZ_MAIN_THREAD_GUARD();
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    if (!clips_.count(clip)) {
        v = Voice{};
        return;
    }
    // The voice stays stopped until the checks below pass, so a skipped sound still leaves its
    // clip and position set.
    v = Voice{clip, fromSeconds, false};
    settle(clips_[clip].length, v.position, v.playing);
    // Returning before the loop means a start at the clip's end does not silence other music or
    // raise plays_.
    if (v.position >= clips_[clip].length) return;  // at the end: nothing left to hear
    int sounds = 0;
    for (auto& [id, other] : voices_) {
        if (id == voice || !other.playing) continue;
        if (isMusic(v) && isMusic(other)) other.playing = false;  // one music at a time
        // Music is left out of the count, so it neither uses up a sound's place nor is refused by
        // the limit.
        if (!isMusic(other)) ++sounds;
    }
    if (!isMusic(v) && sounds >= kMaxSounds) return;  // too many at once: this sound is skipped
    ++plays_;
    v.playing = true;
}

void VirtualAudio::pause(VoiceId voice) {
    CZ_MAIN_THREAD_GUARD();
    auto it = voices_.find(voice);
    // The position is kept, but play() takes its own start, so resuming means passing position()
    // back in.
    if (it != voices_.end()) it->second.playing = false;
}

void VirtualAudio::stop(VoiceId voice) {
    CZ_MAIN_THREAD_GUARD();
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.playing = false;
    it->second.position = 0;
}

double VirtualAudio::position(VoiceId voice) {
    CZ_MAIN_THREAD_GUARD();
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.position;
}

void VirtualAudio::setPosition(VoiceId voice, double seconds) {
    CZ_MAIN_THREAD_GUARD();
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.position = seconds;
    // Seeking to the end stops a playing voice; seeking back from there does not restart it.
    settle(clipLength(it->second.clip), it->second.position, it->second.playing);
}

bool VirtualAudio::isPlaying(VoiceId voice) {
    CZ_MAIN_THREAD_GUARD();
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

void VirtualAudio::advance(double frameSeconds) {
    CZ_MAIN_THREAD_GUARD();
    if (frameSeconds <= 0) return;
    for (auto& [id, v] : voices_) {
        if (!v.playing) continue;
        v.position += frameSeconds;
        settle(clipLength(v.clip), v.position, v.playing);
    }
}

ClipId VirtualAudio::clipOf(VoiceId voice) const {
    CZ_MAIN_THREAD_GUARD();
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.clip;
}

}  // namespace cz
