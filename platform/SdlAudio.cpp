#include "SdlAudio.h"

#include <SDL.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "SdlCpuFeatures.h"
#include "SharedLibrary.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace cz {

namespace {

// libvorbisfile decodes the OGG clips; it is opened with the first one.
#define VORBISFILE_FUNCTIONS(X) X(ov_open_callbacks) X(ov_clear) X(ov_read) X(ov_pcm_seek) X(ov_pcm_total) X(ov_info)
struct VorbisApi {
    CZ_LIBRARY_FIELDS(VORBISFILE_FUNCTIONS)
};

/// The decoder's functions, or null when the library cannot be loaded (logged once).
const VorbisApi* loadVorbis() {
    static const VorbisApi* api = []() -> const VorbisApi* {
        static SharedLibrary library({"libvorbisfile.so.3", "libvorbisfile.so"});
        static VorbisApi loaded;
        CZ_LIBRARY_BIND_ALL(library, loaded, VORBISFILE_FUNCTIONS);
        if (library.error().empty()) return &loaded;
        Log::info("No se puede cargar el decodificador de sonido OGG (libvorbisfile): " + library.error());
        return nullptr;
    }();
    return api;
}

constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // frames of one audio buffer: about 23 ms
constexpr int kRate = SdlAudio::kRate;

/// An OGG clip's bytes read as a file.
struct MemoryFile {
    const Bytes* bytes = nullptr;
    size_t at = 0;

    static size_t read(void* into, size_t size, size_t count, void* self) {
        auto& f = *static_cast<MemoryFile*>(self);
        if (size == 0) return 0;
        const size_t n = std::min(count, (f.bytes->size() - f.at) / size);
        if (n > 0) std::memcpy(into, f.bytes->data() + f.at, n * size);
        f.at += n * size;
        return n;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto& f = *static_cast<MemoryFile*>(self);
        const ogg_int64_t base = whence == SEEK_CUR ? ogg_int64_t(f.at) : whence == SEEK_END ? ogg_int64_t(f.bytes->size()) : 0;
        const ogg_int64_t to = base + offset;
        if (to < 0 || to > ogg_int64_t(f.bytes->size())) return -1;
        f.at = size_t(to);
        return 0;
    }
    static long tell(void* self) { return long(static_cast<MemoryFile*>(self)->at); }
};

/// Decodes an OGG Vorbis clip from its bytes (which must outlive it) into the mixer's format:
/// float, stereo, kRate frames per second.
class OggDecoder {
public:
    static std::unique_ptr<OggDecoder> open(const Bytes& bytes) {
        const VorbisApi* api = loadVorbis();
        if (!api) return nullptr;
        std::unique_ptr<OggDecoder> d(new OggDecoder(*api, bytes));
        const ov_callbacks callbacks{&MemoryFile::read, &MemoryFile::seek, nullptr, &MemoryFile::tell};
        if (api->ov_open_callbacks(&d->file_, &d->vf_, nullptr, 0, callbacks) != 0) return nullptr;
        d->opened_ = true;
        const vorbis_info* info = api->ov_info(&d->vf_, -1);
        if (!info || info->rate <= 0 || info->channels <= 0) return nullptr;
        d->rate_ = int(info->rate);
        d->convert_ = SDL_NewAudioStream(AUDIO_S16LSB, Uint8(info->channels), d->rate_, AUDIO_F32SYS, kOutputChannels, kRate);
        if (!d->convert_) return nullptr;
        return d;
    }
    ~OggDecoder() {
        if (convert_) SDL_FreeAudioStream(convert_);
        if (opened_) api_.ov_clear(&vf_);
    }
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    double seconds() { return double(api_.ov_pcm_total(&vf_, -1)) / rate_; }

    /// Goes to `seconds` from the start; false when the clip cannot seek there.
    bool seek(double seconds) {
        SDL_AudioStreamClear(convert_);
        ended_ = false;
        return api_.ov_pcm_seek(&vf_, ogg_int64_t(seconds * rate_)) == 0;
    }

    /// Decodes up to `frames` frames into `out`; fewer only at the clip's end.
    int read(float* out, int frames) {
        constexpr int kFrameBytes = int(sizeof(float)) * kOutputChannels;
        int got = 0;
        while (got < frames) {
            const int ready = SDL_AudioStreamAvailable(convert_) / kFrameBytes;
            if (ready > 0) {
                const int bytes = SDL_AudioStreamGet(convert_, out + got * kOutputChannels,
                                                     std::min(ready, frames - got) * kFrameBytes);
                if (bytes <= 0) break;
                got += bytes / kFrameBytes;
                continue;
            }
            if (ended_) break;
            char pcm[4096];
            int section = 0;
            const long n = api_.ov_read(&vf_, pcm, sizeof pcm, 0 /* little-endian */, 2, 1, &section);
            if (n == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
            if (n <= 0 || SDL_AudioStreamPut(convert_, pcm, int(n)) != 0) {
                SDL_AudioStreamFlush(convert_);  // the end (or a broken page): what is left comes out
                ended_ = true;
            }
        }
        return got;
    }

private:
    OggDecoder(const VorbisApi& api, const Bytes& bytes) : api_(api) { file_.bytes = &bytes; }
    const VorbisApi& api_;
    MemoryFile file_;
    OggVorbis_File vf_{};
    bool opened_ = false;
    int rate_ = 0;
    SDL_AudioStream* convert_ = nullptr;
    bool ended_ = false;
};

struct Clip {
    Bytes bytes;                // an OGG played as music decodes from them while it sounds
    std::vector<float> frames;  // or the whole clip, decoded
    double length = 0;
    bool music = false;         // one at a time
    bool streamed() const { return !bytes.empty(); }
};

/// Converts WAV (or anything SDL reads) into the mixer's format, whole.
bool decodeWav(const Bytes& encoded, std::vector<float>& out) {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(encoded.data(), int(encoded.size())), 1, &format, &data, &length)) return false;
    SDL_AudioStream* convert = SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_F32SYS, kOutputChannels,
                                                  kRate);
    bool ok = convert && SDL_AudioStreamPut(convert, data, int(length)) == 0 && SDL_AudioStreamFlush(convert) == 0;
    if (ok) {
        out.resize(size_t(SDL_AudioStreamAvailable(convert)) / sizeof(float));
        ok = SDL_AudioStreamGet(convert, out.data(), int(out.size() * sizeof(float))) == int(out.size() * sizeof(float));
    }
    if (convert) SDL_FreeAudioStream(convert);
    SDL_FreeWAV(data);
    return ok;
}

bool decodeOggWhole(const Bytes& encoded, std::vector<float>& out) {
    std::unique_ptr<OggDecoder> d = OggDecoder::open(encoded);
    if (!d) return false;
    float buffer[kBufferFrames * kOutputChannels];
    for (int n; (n = d->read(buffer, kBufferFrames)) > 0;) out.insert(out.end(), buffer, buffer + n * kOutputChannels);
    return !out.empty();
}

// The mixer reads and writes voices on the audio thread, with the device locked: the main
// thread reads what the mixer writes (`frame`, `lastMixed`, `ended`) and changes anything only
// with it locked too.
struct Voice {
    ClipId clip = 0;
    const Clip* sound = nullptr;           // the clip it is mixing (sounding or paused), or none
    std::unique_ptr<OggDecoder> decoder;   // a streamed clip's decoder while it is mixed
    long long frame = 0;                   // the next frame to mix
    int lastMixed = 0;                     // frames the last buffer took from it
    bool paused = false;
    bool ended = false;                    // the mixer ran out of its clip
    double anchor = 0;                     // the position while paused, stopped or in the background
    double from = 0;                       // where the sounding play started
};

double counterSeconds(Uint64 from, Uint64 to) { return double(to - from) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

struct SdlAudio::Impl {
    double closeAfterRest = 3;
    std::optional<double> latencyGiven;
    double latency = 0;            // seconds from a buffer handed over to its sound heard
    bool tried = false;  // the sound card was asked for (with the first clip)
    bool available = false;  // a sound card, or SDL's dummy driver
    bool sdlAudioStarted = false;
    SDL_AudioDeviceID device = 0;  // 0 while closed
    bool devicePaused = false;
    Uint64 pausedAt = 0;           // counter, when a rest paused it
    bool suspended = false;
    Uint64 lastBufferAt = 0;       // counter, when the mixer last filled a buffer
    std::vector<float> scratch;    // one decoded buffer of a streamed clip
    std::function<void(const float*, int)> observer;
    std::map<ClipId, std::unique_ptr<Clip>> clips;
    std::map<VoiceId, Voice> voices;
    ClipId nextClip = 1;
    VoiceId nextVoice = 1;

    /// Holds the mixer off the voices for a scope.
    struct Lock {
        explicit Lock(const Impl& d) : device(d.device) {
            if (device) SDL_LockAudioDevice(device);
        }
        ~Lock() {
            if (device) SDL_UnlockAudioDevice(device);
        }
        SDL_AudioDeviceID device;
    };

    static void callback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * kOutputChannels));
    }

    // On the audio thread, with the device locked.
    void mix(float* out, int frames) {
        std::fill(out, out + frames * kOutputChannels, 0.0f);
        lastBufferAt = SDL_GetPerformanceCounter();
        if (scratch.size() < size_t(frames * kOutputChannels)) scratch.resize(size_t(frames * kOutputChannels));
        for (auto& [id, v] : voices) {
            v.lastMixed = 0;
            if (!v.sound || v.paused || v.ended) continue;
            const float* from = nullptr;
            int n = 0;
            if (v.decoder) {
                n = v.decoder->read(scratch.data(), frames);
                from = scratch.data();
            } else {
                const long long total = (long long)(v.sound->frames.size() / kOutputChannels);
                n = int(std::clamp(total - v.frame, 0LL, (long long)frames));
                from = v.sound->frames.data() + v.frame * kOutputChannels;
            }
            for (int i = 0; i < n * kOutputChannels; ++i) out[i] += from[i];
            v.frame += n;
            v.lastMixed = n;
            if (n < frames) v.ended = true;
        }
        if (observer) observer(out, frames);
    }

    Clip* clip(ClipId id) {
        auto it = clips.find(id);
        return it == clips.end() ? nullptr : it->second.get();
    }
    double lengthOf(const Voice& v) {
        const Clip* c = clip(v.clip);
        return c ? c->length : 0;
    }

    void openDevice();
    bool openStream();
    /// The stream runs (opened again after a long rest), unless the app is in the background.
    void run() {
        if (!available) return;
        if (!device && !openStream()) return;
        if (devicePaused && !suspended) {
            SDL_PauseAudioDevice(device, 0);
            devicePaused = false;
        }
    }

    // ---- With the device locked (a Lock in scope, or no stream open) ----

    /// Notices a clip that played to its end: the voice then rests at the clip's length.
    void settleInLockedState(Voice& v) {
        if (!v.sound || !v.ended) return;
        v.sound = nullptr;
        v.decoder.reset();
        v.anchor = lengthOf(v);
    }

    bool mixingInLockedState(const Voice& v) const { return v.sound && !v.ended; }

    /// The voice sounds (not paused, not at its clip's end).
    bool playingInLockedState(Voice& v) {
        settleInLockedState(v);
        return v.sound && !v.paused;
    }

    /// Where the mixer is in the voice's clip: what has been handed to the sound card. Pauses and
    /// stops keep this one (what was handed over still sounds), so that Play goes on from it.
    double positionInLockedState(Voice& v) {
        settleInLockedState(v);
        if (!v.sound || v.paused || suspended) return v.anchor;
        // The last buffer's frames sound until the next one is asked for: between the two, the
        // position goes on with the clock, so that it rises smoothly.
        const double since = devicePaused ? 0 : counterSeconds(lastBufferAt, SDL_GetPerformanceCounter());
        const double p = double(v.frame - v.lastMixed) / kRate + std::min(since, double(v.lastMixed) / kRate);
        return std::clamp(p, 0.0, lengthOf(v));
    }

    /// What is heard now: the mixer's position less the sound card's latency, never before
    /// where the play started (a seek is heard from its place).
    double heardPositionInLockedState(Voice& v) {
        const double mixed = positionInLockedState(v);
        if (!v.sound || v.paused || suspended) return mixed;
        return std::max(mixed - latency, std::min(v.from, mixed));
    }

    /// Stops whatever the voice plays, keeping its position; returns the decoder it had.
    std::unique_ptr<OggDecoder> silenceInLockedState(Voice& v) {
        v.anchor = positionInLockedState(v);
        v.sound = nullptr;
        v.paused = false;
        v.ended = false;
        return std::move(v.decoder);
    }

    /// A music OGG decodes while it plays (its bytes kept); anything else is decoded whole.
    Clip* decode(const Bytes& encoded, AudioKind kind) {
        auto c = std::make_unique<Clip>();
        c->music = kind == AudioKind::Music;
        const bool ogg = encoded.size() >= 4 && std::memcmp(encoded.data(), "OggS", 4) == 0;
        if (ogg && c->music) {
            c->bytes = encoded;
            std::unique_ptr<OggDecoder> d = OggDecoder::open(c->bytes);
            if (!d) return nullptr;
            c->length = d->seconds();
            return keep(std::move(c));
        }
        if (!(ogg ? decodeOggWhole(encoded, c->frames) : decodeWav(encoded, c->frames))) return nullptr;
        c->length = double(c->frames.size() / kOutputChannels) / kRate;
        return keep(std::move(c));
    }

    Clip* keep(std::unique_ptr<Clip> c) {
        Clip* raw = c.get();
        clips[nextClip++] = std::move(c);
        return raw;
    }
};

// The sound card is opened with the first clip, not at start-up: asking the system for it (and
// trying its sound servers in turn where there is none) takes longer than drawing the first frame.
SdlAudio::SdlAudio(double closeAfterRestSeconds, std::optional<double> outputLatency) : impl_(std::make_unique<Impl>()) {
    CZ_MAIN_THREAD_GUARD();
    impl_->closeAfterRest = closeAfterRestSeconds;
    impl_->latencyGiven = outputLatency;
}

// SDL 2 says nothing of the latency after its buffer, so each driver's is what is known to come
// after the mixer there (bench/perceived_sync.py measures it: the README's benchmarks):
// - dummy and disk: nothing plays the buffers; they are "heard" as they are handed over.
// - pulseaudio: the server asks SDL for a buffer as the one it holds runs low and plays it on,
//   so the position counted from the buffers handed over is the one the server plays; after it
//   comes the sink's own latency, which SDL cannot ask: kPulseSinkLatency is what PulseAudio
//   configures its null sink to for SDL's stream (`pactl list sinks`: 5805 usec), and the
//   recording of the sink's monitor finds the voice that much after the position, within its
//   5 ms frames.
// - any other (ALSA, PipeWire, sndio...): SDL's buffer, at the rate and size SDL obtained,
//   queued before the one that sounds.
double SdlAudio::outputLatency(std::string_view driver, int bufferFrames, int rate) {
    constexpr double kPulseSinkLatency = 0.0058;
    if (driver == "dummy" || driver == "disk" || rate <= 0) return 0;
    if (driver == "pulseaudio") return kPulseSinkLatency;
    return double(bufferFrames) / rate;
}

double SdlAudio::outputLatency() const { return impl_->latency; }

bool SdlAudio::Impl::openStream() {
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = &Impl::callback;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the card's format
    devicePaused = true;  // a new stream starts paused
    if (device) {
        const char* driver = SDL_GetCurrentAudioDriver();
        latency = latencyGiven.value_or(SdlAudio::outputLatency(driver ? driver : "", have.samples, have.freq));
    }
    return device != 0;
}

void SdlAudio::Impl::openDevice() {
    if (tried) return;
    tried = true;
    readCpuFeaturesBeforeThreads();  // the stream's thread converts with what SDL finds here
    sdlAudioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    available = sdlAudioStarted && openStream();
    if (!available) {
        // No sound card (a server, a container): SDL's dummy driver keeps the buffers coming in
        // real time, so the app behaves the same, silently. Override: a driver named in the
        // environment is the one that just failed.
        if (sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        sdlAudioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        available = sdlAudioStarted && openStream();
        Log::info("No hay dispositivo de sonido; la app sigue sin sonido.");
    }
    run();
}

SdlAudio::~SdlAudio() {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    if (d.device) SDL_CloseAudioDevice(d.device);
    d.voices.clear();
    d.clips.clear();
    if (d.sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlAudio::loadClip(const Bytes& encoded, AudioKind kind) {
    CZ_MAIN_THREAD_GUARD();
    if (encoded.empty()) return 0;
    impl_->openDevice();
    if (!impl_->available) return 0;
    const ClipId id = impl_->nextClip;
    return impl_->decode(encoded, kind) ? id : 0;
}

double SdlAudio::clipLength(ClipId clip) {
    CZ_MAIN_THREAD_GUARD();
    const Clip* c = impl_->clip(clip);
    return c ? c->length : 0;
}

void SdlAudio::freeClip(ClipId clip) {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    auto it = d.clips.find(clip);
    if (it == d.clips.end()) return;
    Impl::Lock lock(d);
    for (auto& [id, v] : d.voices) {
        if (v.clip != clip) continue;
        d.silenceInLockedState(v);
        v.clip = 0;
        v.anchor = 0;
    }
    d.clips.erase(it);
}

VoiceId SdlAudio::createVoice() {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    Impl::Lock lock(d);
    const VoiceId id = d.nextVoice++;
    d.voices[id] = Voice{};
    return id;
}

void SdlAudio::destroyVoice(VoiceId voice) {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) return;
    Impl::Lock lock(d);
    d.voices.erase(it);
}

void SdlAudio::setClip(VoiceId voice, ClipId clip) {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) return;
    Impl::Lock lock(d);
    Voice& v = it->second;
    d.silenceInLockedState(v);  // its decoder goes with it
    v.clip = d.clip(clip) ? clip : 0;
    v.anchor = 0;
}

void SdlAudio::play(VoiceId voice, ClipId clip, double fromSeconds) {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) return;
    Voice& v = it->second;
    Clip* c = d.clip(clip);
    std::unique_ptr<OggDecoder> decoder;
    {
        Impl::Lock lock(d);
        decoder = d.silenceInLockedState(v);
        if (v.clip != clip) decoder.reset();
        v.clip = c ? clip : 0;
        v.anchor = c ? std::clamp(fromSeconds, 0.0, c->length) : 0;
    }
    if (!c) return;
    const double from = v.anchor;
    if (from >= c->length) return;  // already at the end: nothing left to hear
    // Decoding starts outside the lock: the mixer no longer reads this voice. A paused song goes
    // on with its own decoder.
    if (c->streamed()) {
        if (!decoder) decoder = OggDecoder::open(c->bytes);
        if (!decoder || !decoder->seek(from)) return;
    }
    d.run();  // before the lock: opening the stream starts the mixer's thread
    Impl::Lock lock(d);
    int shortOnes = 0;
    for (auto& [id, other] : d.voices) {
        d.settleInLockedState(other);
        if (c->music && other.sound && other.sound->music) d.silenceInLockedState(other);  // one music at a time
        if (d.mixingInLockedState(other) && !other.sound->music) ++shortOnes;
    }
    if (!c->music && shortOnes >= kMaxSounds) return;  // too many at once: this sound is skipped
    v.sound = c;
    v.decoder = std::move(decoder);
    v.frame = (long long)(from * kRate);
    v.lastMixed = 0;
    v.from = from;
}

void SdlAudio::pause(VoiceId voice) {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) return;
    Impl::Lock lock(d);
    Voice& v = it->second;
    if (!d.playingInLockedState(v)) return;
    v.anchor = d.positionInLockedState(v);
    v.paused = true;
}

void SdlAudio::stop(VoiceId voice) {
    CZ_MAIN_THREAD_GUARD();
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    Impl::Lock lock(*impl_);
    impl_->silenceInLockedState(it->second);
    it->second.anchor = 0;
}

double SdlAudio::position(VoiceId voice) {
    CZ_MAIN_THREAD_GUARD();
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return 0;
    Impl::Lock lock(*impl_);
    return impl_->heardPositionInLockedState(it->second);
}

void SdlAudio::setPosition(VoiceId voice, double seconds) {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) return;
    Voice& v = it->second;
    const double to = std::clamp(seconds, 0.0, d.lengthOf(v));
    {
        Impl::Lock lock(d);
        if (!d.playingInLockedState(v)) {  // paused or stopped: the next play starts from here
            v.anchor = to;
            return;
        }
    }
    play(voice, v.clip, to);
}

bool SdlAudio::isPlaying(VoiceId voice) {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) return false;
    Impl::Lock lock(d);
    return d.playingInLockedState(it->second);
}

void SdlAudio::setSuspended(bool suspended) {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    if (suspended == d.suspended) return;
    if (suspended) {
        {
            Impl::Lock lock(d);
            for (auto& [id, v] : d.voices)
                if (!v.paused) v.anchor = d.positionInLockedState(v);
        }
        d.suspended = true;
        if (d.device && !d.devicePaused) {
            SDL_PauseAudioDevice(d.device, 1);
            d.devicePaused = true;
        }
        return;
    }
    // Only what the app itself had not paused comes back.
    d.suspended = false;
    bool resume = false;
    {
        Impl::Lock lock(d);
        for (auto& [id, v] : d.voices) {
            v.lastMixed = 0;
            resume = resume || (d.mixingInLockedState(v) && !v.paused);
        }
    }
    if (resume) d.run();
}

void SdlAudio::rest() {
    CZ_MAIN_THREAD_GUARD();
    Impl& d = *impl_;
    if (!d.device || d.suspended) return;
    {
        Impl::Lock lock(d);
        for (auto& [id, v] : d.voices)
            if (d.playingInLockedState(v)) return;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    if (!d.devicePaused) {
        SDL_PauseAudioDevice(d.device, 1);
        d.devicePaused = true;
        d.pausedAt = now;
        return;
    }
    if (counterSeconds(d.pausedAt, now) < d.closeAfterRest) return;
    // Paused voices keep their positions (and decoders); they start again on a new stream.
    SDL_CloseAudioDevice(d.device);
    d.device = 0;
}

void SdlAudio::setMixObserver(std::function<void(const float* samples, int frames)> observer) {
    Impl& d = *impl_;
    Impl::Lock lock(d);
    d.observer = std::move(observer);
}

}  // namespace cz
