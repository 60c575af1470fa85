// How closely the karaoke lines follow the music: a real song plays through the app's mixer in real time
// (SDL's dummy driver will do) while frames come at random intervals of 5 to 40 ms with one
// 500 ms stall. For every line it measures the gap between its announcement and the moment the
// audio reached the line's time (play start + the line's time, on the wall clock), for the lines
// following the player's audio and, for comparison, for an estimate summed from frame times.
// It sees neither the sound card after the mixer nor the frame that shows a line: what a person
// perceives, heard and seen, is bench/perceived_sync.py's.
//
//   build/default/bench/lyric_sync_bench [ASSETS_DIR] [SONG_KEY]

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/CommonTypes.h"
#include "common/KaraokePlayerController.h"
#include "core/CoreTypes.h"
#include "core/GameState.h"
#include "engine/Engine.h"
#include "karaoke/KaraokeSongController.h"
#include "karaoke/KaraokeTypes.h"
#include "platform/Files.h"
#include "platform/SdlAudio.h"
#include "toolkit/Toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

/// The audio's own clock: every buffer the mixer hands to the device, with the wall time it was
/// taken. "The audio reached T" is when the frames handed over since Play reach T seconds' worth.
struct AudioClock {
    std::mutex lock;
    std::vector<std::pair<double, long long>> buffers;  // wall seconds, frames handed over before it
    long long frames = 0;
    int rate = cz::SdlAudio::kRate;
    Clock::time_point origin = Clock::now();

    void mixed(int count) {
        std::lock_guard<std::mutex> g(lock);
        buffers.emplace_back(secondsSince(origin), frames);
        frames += count;
    }
    /// Wall seconds (since origin) at which the audio reached `seconds` past the frame count `from`.
    double reached(long long from, double seconds) {
        std::lock_guard<std::mutex> g(lock);
        const long long target = from + (long long)(seconds * rate);
        for (size_t i = 1; i < buffers.size(); ++i)
            if (buffers[i].second > target) return buffers[i - 1].first + double(target - buffers[i - 1].second) / rate;
        return -1;
    }
    long long framesNow() {
        std::lock_guard<std::mutex> g(lock);
        return frames;
    }
};
AudioClock audioClock;

struct Gaps {
    double largest = 0, p95 = 0;
    size_t lines = 0, missed = 0;
};

Gaps run(cz::AssetSource& assets, cz::AudioDevice& audio, const std::string& key, bool followAudio) {
    cz::Engine engine({.assets = &assets, .audio = &audio});
    const std::string screen = R"({"objects": [
      {"name": "E", "components": [{"type": "KaraokeSongController")" +
                               std::string(followAudio ? R"(, "audioPlayer": "Player")" : "") + R"(}]},
      {"widget": "AudioPlayer"}]})";
    if (std::string e = engine.loadSceneFromText(screen, "Bench", false); !e.empty()) {
        std::fprintf(stderr, "lyric_sync_bench: %s\n", e.c_str());
        std::exit(1);
    }
    auto* lyrics = engine.find("E")->getComponent<cz::KaraokeSongController>();
    auto* player = engine.find("Player")->getComponent<cz::KaraokePlayerController>();
    lyrics->loadSongForKaraoke(key);
    player->SetSong("KaraokeSongs/" + key);
    for (int i = 0; i < 40; ++i) engine.frame(1.0 / 60);  // the 0.5 s load
    if (!player->source()->clip()) {
        std::fprintf(stderr, "lyric_sync_bench: no clip KaraokeSongs/%s in the assets\n", key.c_str());
        std::exit(1);
    }

    std::vector<std::pair<std::string, double>> said;  // line, wall seconds (audio clock origin)
    int subscriber = 0;
    cz::KaraokeSongController::onLyricUpdated.subscribe(&subscriber, [&](const std::vector<std::string>& l) {
        if (!l[0].empty()) said.emplace_back(l[0], secondsSince(audioClock.origin));
    });
    std::mt19937 random(7);
    std::uniform_int_distribution<int> frameMs(5, 40);
    const Clock::time_point start = Clock::now();
    const long long playedFrom = audioClock.framesNow();
    player->Play();
    auto last = Clock::now();
    bool stalled = false;
    while (player->isPlaying()) {
        int ms = frameMs(random);
        if (!stalled && secondsSince(start) > 20) {
            ms = 500;
            stalled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const auto now = Clock::now();
        engine.frame(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    cz::KaraokeSongController::onLyricUpdated.unsubscribe(&subscriber);

    // Pair each announcement with the next line of the song that has its text.
    const auto& lines = cz::KaraokeLyrics::getLyricsForSong(key);
    std::vector<double> gaps;
    size_t next = 0;
    for (const auto& [text, at] : said) {
        size_t i = next;
        while (i < lines.size() && lines[i].second != text) ++i;
        if (i == lines.size()) continue;
        const double truth = audioClock.reached(playedFrom, lines[i].first);
        gaps.push_back(std::fabs(at - truth));
        if (std::getenv("LYRIC_SYNC_DETAIL"))
            std::printf("  %6.2f s  %+7.1f ms  %s\n", lines[i].first, (at - truth) * 1000, text.c_str());
        next = i + 1;
    }
    Gaps g;
    g.lines = gaps.size();
    g.missed = lines.size() - gaps.size();
    std::sort(gaps.begin(), gaps.end());
    if (!gaps.empty()) {
        g.largest = gaps.back();
        g.p95 = gaps[std::min(gaps.size() - 1, size_t(std::ceil(0.95 * double(gaps.size()))) - 1)];
    }
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string assetsDir = argc > 1 ? argv[1] : CANTALUZ_BENCH_ASSETS;
    const std::string key = argc > 2 ? argv[2] : "Karaoke1_1";
    cz::registerToolkitTypes();
    cz::registerCoreTypes();
    cz::registerCommonTypes();
    cz::registerKaraokeTypes();
    cz::FolderAssetSource assets(assetsDir);
    cz::SdlAudio audio;
    audio.setMixObserver([](const float*, int frames) { audioClock.mixed(frames); });
    std::printf("%s, frames every 5..40 ms and one 500 ms stall\n", key.c_str());
    for (bool follow : {true, false}) {
        const Gaps g = run(assets, audio, key, follow);
        std::printf("%-32s lines %2zu (missed %zu)  largest gap %6.1f ms  95th percentile %6.1f ms\n",
                    follow ? "following the audio position:" : "estimate from frame times:", g.lines, g.missed, g.largest * 1000,
                    g.p95 * 1000);
    }
    cz::GameState::resetForTests();
    return 0;
}
