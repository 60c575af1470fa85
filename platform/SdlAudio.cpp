#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include "OggInfo.h"
#include "SharedLibrary.h"
#include "engine/Log.h"

namespace cz {

namespace {

// SDL_mixer, with its decoders (FluidSynth, FLAC, MP3, tracker modules...), is loaded when the
// sound card is opened, with the first clip.
#define MIXER_FUNCTIONS(X)                                                                          \
    X(Mix_AllocateChannels) X(Mix_CloseAudio) X(Mix_FadeInMusicPos) X(Mix_FreeChunk) X(Mix_FreeMusic) \
    X(Mix_GetMusicPosition) X(Mix_HaltChannel) X(Mix_HaltMusic) X(Mix_Init) X(Mix_LoadMUS_RW) \
    X(Mix_LoadWAV_RW) X(Mix_MusicDuration) X(Mix_OpenAudio) X(Mix_Pause) X(Mix_PauseMusic) \
    X(Mix_PlayChannel) X(Mix_Playing) X(Mix_PlayingMusic) X(Mix_QuerySpec) X(Mix_QuickLoad_RAW) \
    X(Mix_Quit) X(Mix_Resume) X(Mix_ResumeMusic) X(Mix_SetMusicPosition)
struct MixerApi {
    CZ_LIBRARY_FIELDS(MIXER_FUNCTIONS)
};

/// The mixer's functions, or null when the library cannot be loaded (logged once).
const MixerApi* loadMixer() {
    static const MixerApi* api = []() -> const MixerApi* {
        static SharedLibrary library({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
        static MixerApi loaded;
        CZ_LIBRARY_BIND_ALL(library, loaded, MIXER_FUNCTIONS);
        if (library.error().empty()) return &loaded;
        Log::info("No se puede cargar la biblioteca de sonido (SDL_mixer): " + library.error());
        return nullptr;
    }();
    return api;
}

// Songs and narrations stream as music (with seek and position); clicks and short effects are
// decoded whole into chunks, which may overlap on the mixer's channels.
constexpr double kLongClipSeconds = 5;
constexpr int kChannels = 16;
constexpr int kBufferFrames = 1024;  // frames of one audio buffer

struct Clip {
    Bytes bytes;  // Mix_Music streams from them while it plays
    double length = 0;
    Mix_Music* music = nullptr;
    Mix_Chunk* chunk = nullptr;
};

struct Voice {
    ClipId clip = 0;
    int channel = -1;              // the mixer channel its chunk plays on
    Mix_Chunk* partial = nullptr;  // the chunk's tail, when it started after the beginning
    bool paused = false;
    double anchor = 0;             // position at anchorTicks (and while paused or stopped)
    Uint64 anchorTicks = 0;
};

double elapsedSince(Uint64 ticks) { return double(SDL_GetTicks64() - ticks) / 1000.0; }

}  // namespace

struct SdlAudio::Impl {
    bool tried = false;  // the sound card was asked for (with the first clip)
    const MixerApi* mix = nullptr;  // loaded then; every clip and voice that sounds needs it
    SDL_AudioDeviceID device = 0;   // the mixer's stream, paused while a resting app is silent
    bool devicePaused = false;
    void wake() {
        if (!devicePaused) return;
        SDL_PauseAudioDevice(device, 0);
        devicePaused = false;
    }
    bool open = false;
    bool sdlAudioStarted = false;
    int frequency = 44100, outputChannels = 2;
    Uint16 format = MIX_DEFAULT_FORMAT;
    std::map<ClipId, std::unique_ptr<Clip>> clips;
    std::map<VoiceId, Voice> voices;
    std::map<int, VoiceId> channelOwners;
    VoiceId musicVoice = 0;  // the voice the one music stream belongs to
    double musicReported = -1;  // the mixer's last music position, and when it moved there
    Uint64 musicReportedAt = 0;
    bool suspended = false;
    ClipId nextClip = 1;
    VoiceId nextVoice = 1;

    Clip* clip(ClipId id) {
        auto it = clips.find(id);
        return it == clips.end() ? nullptr : it->second.get();
    }

    double lengthOf(const Voice& v) {
        const Clip* c = clip(v.clip);
        return c ? c->length : 0;
    }

    void openDevice();
    bool ownsMusic(VoiceId id) const { return id != 0 && musicVoice == id; }
    bool ownsChannel(VoiceId id, const Voice& v) const {
        auto it = channelOwners.find(v.channel);
        return v.channel >= 0 && it != channelOwners.end() && it->second == id;
    }

    void releaseChannel(VoiceId id, Voice& v) {
        if (ownsChannel(id, v)) channelOwners.erase(v.channel);
        v.channel = -1;
        if (v.partial) mix->Mix_FreeChunk(v.partial);
        v.partial = nullptr;
    }

    /// Notices a clip that played to its end: the voice then rests at the clip's length.
    void settle(VoiceId id, Voice& v) {
        if (v.paused || suspended) return;
        if (ownsMusic(id) && !mix->Mix_PlayingMusic()) {
            musicVoice = 0;
            v.anchor = lengthOf(v);
        } else if (v.channel >= 0 && (!ownsChannel(id, v) || !mix->Mix_Playing(v.channel))) {
            releaseChannel(id, v);
            v.anchor = lengthOf(v);
        }
    }

    double position(VoiceId id, Voice& v) {
        settle(id, v);
        const bool sounding = ownsMusic(id) || v.channel >= 0;
        if (!sounding || v.paused || suspended) return v.anchor;
        double p = -1;
        if (ownsMusic(id)) p = smoothMusic(mix->Mix_GetMusicPosition(clip(v.clip)->music));
        // Chunks (and music whose decoder cannot tell) count the time since they started.
        if (p < 0) p = v.anchor + elapsedSince(v.anchorTicks);
        return std::clamp(p, 0.0, lengthOf(v));
    }

    /// The mixer moves the music position once per audio buffer (about 23 ms); between two moves
    /// it goes on with the wall clock, by at most one buffer, so that it rises smoothly.
    double smoothMusic(double p) {
        if (p < 0) return p;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (p != musicReported) {
            musicReported = p;
            musicReportedAt = now;
            return p;
        }
        const double since = double(now - musicReportedAt) / double(SDL_GetPerformanceFrequency());
        return p + std::min(since, double(kBufferFrames) / frequency);
    }

    /// Stops whatever the voice plays, keeping its position.
    void silence(VoiceId id, Voice& v) {
        v.anchor = position(id, v);
        if (ownsMusic(id)) {
            mix->Mix_HaltMusic();
            musicVoice = 0;
        }
        if (ownsChannel(id, v)) mix->Mix_HaltChannel(v.channel);
        releaseChannel(id, v);
        v.paused = false;
    }

    void playMusic(VoiceId id, Voice& v, Clip& c, double from) {
        if (musicVoice != 0 && musicVoice != id) silence(musicVoice, voices[musicVoice]);
        // One loop: the clip plays once.
        if (mix->Mix_FadeInMusicPos(c.music, 1, 0, from) != 0) return;
        musicVoice = id;
        if (suspended) mix->Mix_PauseMusic();
        v.anchor = from;
        v.anchorTicks = SDL_GetTicks64();
    }

    void playChunk(VoiceId id, Voice& v, Clip& c, double from) {
        Mix_Chunk* chunk = c.chunk;
        if (from > 0) {
            // A chunk plays from its first byte: start on a view of its tail, whole frames only.
            const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * outputChannels;
            const Uint32 offset = Uint32(from * frequency) * Uint32(frameBytes);
            if (offset >= c.chunk->alen) return;
            chunk = v.partial = mix->Mix_QuickLoad_RAW(c.chunk->abuf + offset, c.chunk->alen - offset);
            if (!chunk) return;
        }
        const int channel = mix->Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0) {  // every channel is busy: this sound is skipped
            releaseChannel(id, v);
            return;
        }
        // A free channel's last owner finished its sound.
        auto previous = channelOwners.find(channel);
        if (previous != channelOwners.end() && previous->second != id) {
            Voice& old = voices[previous->second];
            old.anchor = lengthOf(old);
            releaseChannel(previous->second, old);
        }
        channelOwners[channel] = id;
        v.channel = channel;
        if (suspended) mix->Mix_Pause(channel);
        v.anchor = from;
        v.anchorTicks = SDL_GetTicks64();
    }

    Clip* decode(const Bytes& encoded) {
        auto c = std::make_unique<Clip>();
        c->bytes = encoded;
        const std::optional<double> header = audioLengthSeconds(encoded);
        if (!header || *header > kLongClipSeconds) {
            c->music = mix->Mix_LoadMUS_RW(SDL_RWFromConstMem(c->bytes.data(), int(c->bytes.size())), 1);
            if (!c->music) return nullptr;
            const double duration = mix->Mix_MusicDuration(c->music);
            c->length = duration > 0 ? duration : header.value_or(0);
            if (c->length > kLongClipSeconds) return keep(std::move(c));
            mix->Mix_FreeMusic(c->music);  // its header did not tell: it is short after all
            c->music = nullptr;
        }
        c->chunk = mix->Mix_LoadWAV_RW(SDL_RWFromConstMem(c->bytes.data(), int(c->bytes.size())), 1);
        if (!c->chunk) return nullptr;
        const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * outputChannels;
        c->length = double(c->chunk->alen) / (double(frameBytes) * frequency);
        c->bytes = Bytes{};  // decoded whole
        return keep(std::move(c));
    }

    Clip* keep(std::unique_ptr<Clip> c) {
        Clip* raw = c.get();
        clips[nextClip++] = std::move(c);
        return raw;
    }
};

void SdlAudio::freeClip(ClipId clip) {
    Impl& d = *impl_;
    auto it = d.clips.find(clip);
    if (it == d.clips.end()) return;
    for (auto& [id, v] : d.voices) {
        if (v.clip != clip) continue;
        d.silence(id, v);
        v.clip = 0;
        v.anchor = 0;
    }
    if (it->second->music) d.mix->Mix_FreeMusic(it->second->music);
    if (it->second->chunk) d.mix->Mix_FreeChunk(it->second->chunk);
    d.clips.erase(it);
}

// The sound card is opened with the first clip, not at start-up: asking the system for it (and
// trying its sound servers in turn where there is none) takes longer than drawing the first frame.
SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {}

void SdlAudio::Impl::openDevice() {
    if (tried) return;
    tried = true;
    if (!(mix = loadMixer())) {
        Log::info("No hay dispositivo de sonido; la app sigue sin sonido.");
        return;
    }
    mix->Mix_Init(MIX_INIT_OGG);
    sdlAudioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    open = sdlAudioStarted && mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) == 0;
    if (!open) {
        // No sound card (a server, a container): SDL's dummy driver keeps music positions
        // moving in real time, so the app behaves the same, silently. Override: a driver named
        // in the environment is the one that just failed.
        if (sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        sdlAudioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        open = sdlAudioStarted && mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) == 0;
        Log::info("No hay dispositivo de sonido; la app sigue sin sonido.");
    }
    if (!open) return;
    mix->Mix_AllocateChannels(kChannels);
    mix->Mix_QuerySpec(&frequency, &format, &outputChannels);
    // SDL_mixer keeps its device's id to itself: it is the one playing stream this app opens.
    for (SDL_AudioDeviceID id = 2; id < 32 && !device; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) device = id;
    if (suspended) {  // the app went to the background before it had a sound
        mix->Mix_Pause(-1);
        mix->Mix_PauseMusic();
    }
}

SdlAudio::~SdlAudio() {
    Impl& d = *impl_;
    if (d.open) {
        d.mix->Mix_HaltMusic();
        d.mix->Mix_HaltChannel(-1);
    }
    for (auto& [id, v] : d.voices)
        if (v.partial) d.mix->Mix_FreeChunk(v.partial);
    for (auto& [id, c] : d.clips) {
        if (c->music) d.mix->Mix_FreeMusic(c->music);
        if (c->chunk) d.mix->Mix_FreeChunk(c->chunk);
    }
    if (d.open) d.mix->Mix_CloseAudio();
    if (d.mix) d.mix->Mix_Quit();
    if (d.sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlAudio::loadClip(const Bytes& encoded) {
    if (encoded.empty()) return 0;
    impl_->openDevice();
    if (!impl_->open) return 0;
    const ClipId id = impl_->nextClip;
    return impl_->decode(encoded) ? id : 0;
}

double SdlAudio::clipLength(ClipId clip) {
    const Clip* c = impl_->clip(clip);
    return c ? c->length : 0;
}

VoiceId SdlAudio::createVoice() {
    const VoiceId id = impl_->nextVoice++;
    impl_->voices[id] = Voice{};
    return id;
}

void SdlAudio::destroyVoice(VoiceId voice) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    impl_->silence(voice, it->second);
    impl_->voices.erase(it);
}

void SdlAudio::play(VoiceId voice, ClipId clip, double fromSeconds) {
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) return;
    Voice& v = it->second;
    d.silence(voice, v);
    Clip* c = d.clip(clip);
    v.clip = c ? clip : 0;
    v.anchor = 0;
    if (!c) return;
    const double from = std::clamp(fromSeconds, 0.0, c->length);
    v.anchor = from;
    if (from >= c->length) return;  // already at the end: nothing left to hear
    d.wake();
    if (c->music)
        d.playMusic(voice, v, *c, from);
    else
        d.playChunk(voice, v, *c, from);
}

void SdlAudio::pause(VoiceId voice) {
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end() || !isPlaying(voice)) return;
    Voice& v = it->second;
    v.anchor = d.position(voice, v);
    v.paused = true;
    if (d.ownsMusic(voice)) d.mix->Mix_PauseMusic();
    if (v.channel >= 0) d.mix->Mix_Pause(v.channel);
}

void SdlAudio::stop(VoiceId voice) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    impl_->silence(voice, it->second);
    it->second.anchor = 0;
}

double SdlAudio::position(VoiceId voice) {
    auto it = impl_->voices.find(voice);
    return it == impl_->voices.end() ? 0 : impl_->position(voice, it->second);
}

void SdlAudio::setPosition(VoiceId voice, double seconds) {
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) return;
    Voice& v = it->second;
    const double to = std::clamp(seconds, 0.0, d.lengthOf(v));
    if (!isPlaying(voice)) {  // paused or stopped: the next play starts from here
        v.anchor = to;
        return;
    }
    if (d.ownsMusic(voice) && d.mix->Mix_SetMusicPosition(to) == 0) {
        v.anchor = to;
        v.anchorTicks = SDL_GetTicks64();
        return;
    }
    play(voice, v.clip, to);
}

bool SdlAudio::isPlaying(VoiceId voice) {
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) return false;
    Voice& v = it->second;
    d.settle(voice, v);
    return !v.paused && (d.ownsMusic(voice) || v.channel >= 0);
}

void SdlAudio::setSuspended(bool suspended) {
    Impl& d = *impl_;
    if (!d.open) {
        d.suspended = suspended;  // kept for when the card is opened
        return;
    }
    if (suspended == d.suspended) return;
    if (suspended) {
        for (auto& [id, v] : d.voices) v.anchor = d.position(id, v);
        d.suspended = true;
        d.mix->Mix_Pause(-1);
        d.mix->Mix_PauseMusic();
        return;
    }
    d.suspended = false;
    d.wake();
    // Only what the app itself had not paused comes back.
    for (auto& [id, v] : d.voices) {
        if (v.paused) continue;
        v.anchorTicks = SDL_GetTicks64();
        if (v.channel >= 0) d.mix->Mix_Resume(v.channel);
        if (d.ownsMusic(id)) d.mix->Mix_ResumeMusic();
    }
}

void SdlAudio::rest() {
    Impl& d = *impl_;
    if (!d.open || !d.device || d.devicePaused || d.suspended) return;
    for (auto& [id, v] : d.voices) {
        d.settle(id, v);
        if (d.ownsMusic(id) || v.channel >= 0) return;
    }
    if (d.mix->Mix_Playing(-1) > 0 || d.mix->Mix_PlayingMusic()) return;
    SDL_PauseAudioDevice(d.device, 1);
    d.devicePaused = true;
}

}  // namespace cz
