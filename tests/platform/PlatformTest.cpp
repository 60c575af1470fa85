// The platform layer on the real libraries: audio lengths from headers, the virtual audio
// device, files, and the SDL window, renderer, input and audio on SDL's offscreen and dummy
// drivers.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>

#include "RendererTestSupport.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/Files.h"
#include "platform/OggInfo.h"
#include "platform/PngFile.h"
#include "platform/SdlAudio.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderer.h"
#include "platform/SharedLibrary.h"
#include "platform/VirtualAudio.h"

namespace fs = std::filesystem;
using namespace cz;

namespace {

// ---- Encoded audio made in code -------------------------------------------------------------

void putLE(Bytes& b, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void putText(Bytes& b, const char* s) {
    while (*s) b.push_back(uint8_t(*s++));
}

/// A PCM WAV of silence; `listChunk` puts an odd-sized chunk before the data (padded).
Bytes makeWav(int rate, int channels, double seconds, bool listChunk = false) {
    const int frameBytes = 2 * channels;
    const uint32_t dataSize = uint32_t(std::lround(seconds * rate)) * frameBytes;
    Bytes b;
    putText(b, "RIFF");
    putLE(b, 0, 4);  // patched below
    putText(b, "WAVE");
    putText(b, "fmt ");
    putLE(b, 16, 4);
    putLE(b, 1, 2);  // PCM
    putLE(b, channels, 2);
    putLE(b, rate, 4);
    putLE(b, rate * frameBytes, 4);
    putLE(b, frameBytes, 2);
    putLE(b, 16, 2);
    if (listChunk) {
        putText(b, "LIST");
        putLE(b, 3, 4);
        putText(b, "abc");
        b.push_back(0);
    }
    putText(b, "data");
    putLE(b, dataSize, 4);
    b.resize(b.size() + dataSize, 0);
    const uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(riff >> (8 * i));
    return b;
}

/// One OGG page carrying one whole packet.
Bytes oggPage(uint64_t granule, uint32_t serial, uint32_t sequence, const Bytes& packet) {
    Bytes b;
    putText(b, "OggS");
    b.push_back(0);                       // version
    b.push_back(sequence == 0 ? 2 : 0);   // beginning of stream
    putLE(b, granule, 8);
    putLE(b, serial, 4);
    putLE(b, sequence, 4);
    putLE(b, 0, 4);  // checksum: not read
    Bytes laces(packet.size() / 255, 255);
    laces.push_back(uint8_t(packet.size() % 255));
    b.push_back(uint8_t(laces.size()));
    b.insert(b.end(), laces.begin(), laces.end());
    b.insert(b.end(), packet.begin(), packet.end());
    return b;
}

Bytes vorbisIdentification(uint32_t rate) {
    Bytes p;
    p.push_back(1);
    putText(p, "vorbis");
    putLE(p, 0, 4);     // version
    p.push_back(2);     // channels
    putLE(p, rate, 4);  // sample rate
    p.insert(p.end(), 12, 0);  // bitrates
    p.push_back(0xb8);  // block sizes
    p.push_back(1);     // framing
    return p;
}

struct OggPageSpec {
    uint64_t granule;
    uint32_t serial;
    size_t packetSize;
};

/// An OGG Vorbis stream's page structure: the identification page, then the given pages.
Bytes makeOgg(uint32_t rate, std::initializer_list<OggPageSpec> pages, std::vector<size_t>* pageEnds = nullptr) {
    Bytes b = oggPage(0, 7, 0, vorbisIdentification(rate));
    if (pageEnds) pageEnds->push_back(b.size());
    uint32_t sequence = 1;
    for (const OggPageSpec& p : pages) {
        const Bytes page = oggPage(p.granule, p.serial, sequence++, Bytes(p.packetSize, 0x55));
        b.insert(b.end(), page.begin(), page.end());
        if (pageEnds) pageEnds->push_back(b.size());
    }
    return b;
}

constexpr uint64_t kNoGranule = ~uint64_t(0);

// ---- Temporary folders ------------------------------------------------------------------------

struct TempDir {
    fs::path path;
    TempDir() {
        char pattern[] = "/tmp/cantaluz-platform-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// ---- Audio lengths ----------------------------------------------------------------------------

TEST(AudioLength, ReadsWavAndOggLengthsFromTheirHeaders) {
    struct Case {
        const char* what;
        Bytes data;
        double seconds;
    } cases[] = {
        {"mono wav", makeWav(22050, 1, 1.5), 1.5},
        {"stereo wav with a padded chunk before the data", makeWav(44100, 2, 0.25, true), 0.25},
        {"ogg: the last page's granule", makeOgg(44100, {{44100, 7, 300}, {110250, 7, 40}}), 2.5},
        {"ogg: a last page on which no packet ends", makeOgg(48000, {{96000, 7, 600}, {kNoGranule, 7, 255}}), 2.0},
        {"ogg: another logical stream's pages", makeOgg(8000, {{4000, 7, 10}, {999999, 9, 10}}), 0.5},
    };
    for (const Case& c : cases) {
        std::optional<double> length = audioLengthSeconds(c.data);
        ASSERT_TRUE(length) << c.what;
        EXPECT_NEAR(*length, c.seconds, 1e-9) << c.what;
    }
}

TEST(AudioLength, RejectsGarbageAndCutDataWithoutReadingPastTheEnd) {
    Bytes notVorbis = makeOgg(44100, {{44100, 7, 20}});
    notVorbis[28 + 1] = 'X';  // "\x01Xorbis"
    Bytes zeroRate = makeOgg(0, {{44100, 7, 20}});
    Bytes zeroByteRate = makeWav(8000, 1, 0.1);
    for (int i = 28; i < 32; ++i) zeroByteRate[size_t(i)] = 0;
    const Bytes cases[] = {
        {}, Bytes{'O', 'g', 'g', 'S'}, Bytes(1000, 0xff), notVorbis, zeroRate, zeroByteRate,
    };
    for (const Bytes& c : cases) EXPECT_FALSE(audioLengthSeconds(c)) << "case of " << c.size() << " bytes";

    // Every cut inside a page or inside the WAV's chunks (AddressSanitizer watches the reads).
    std::vector<size_t> pageEnds;
    const Bytes ogg = makeOgg(44100, {{44100, 7, 300}, {88200, 7, 40}}, &pageEnds);
    for (size_t n = 1; n < ogg.size(); ++n) {
        if (std::find(pageEnds.begin(), pageEnds.end(), n) != pageEnds.end()) continue;
        EXPECT_FALSE(audioLengthSeconds(Bytes(ogg.begin(), ogg.begin() + long(n)))) << "ogg cut at " << n;
    }
    const Bytes wav = makeWav(8000, 1, 0.01, true);
    for (size_t n = 1; n < wav.size(); ++n)
        EXPECT_FALSE(audioLengthSeconds(Bytes(wav.begin(), wav.begin() + long(n)))) << "wav cut at " << n;
}

// ---- Virtual audio ----------------------------------------------------------------------------

TEST(VirtualAudio, PlaysByGameTimeAndStopsAtTheClipsEnd) {
    VirtualAudio audio;
    const ClipId clip = audio.loadClip(makeWav(8000, 1, 2.0), AudioKind::Sound);
    ASSERT_NE(clip, 0);
    EXPECT_DOUBLE_EQ(audio.clipLength(clip), 2.0);
    const VoiceId v = audio.createVoice();

    audio.play(v, clip, 0.5);
    EXPECT_TRUE(audio.isPlaying(v));
    audio.advance(0.25);
    EXPECT_DOUBLE_EQ(audio.position(v), 0.75);

    audio.pause(v);
    audio.advance(1);
    EXPECT_FALSE(audio.isPlaying(v));
    EXPECT_DOUBLE_EQ(audio.position(v), 0.75);

    audio.play(v, clip, audio.position(v));  // resume
    audio.advance(5);
    EXPECT_FALSE(audio.isPlaying(v));
    EXPECT_DOUBLE_EQ(audio.position(v), 2.0);

    audio.play(v, clip, 1);
    audio.stop(v);
    EXPECT_FALSE(audio.isPlaying(v));
    EXPECT_DOUBLE_EQ(audio.position(v), 0);
    EXPECT_EQ(audio.clipOf(v), clip);
}

TEST(VirtualAudio, ClampsPositionsCountsRealPlaysAndIgnoresUnknownIds) {
    VirtualAudio audio;
    const ClipId clip = audio.loadClip(makeWav(8000, 1, 1.0), AudioKind::Sound);
    EXPECT_EQ(audio.loadClip(Bytes(100, 7), AudioKind::Sound), 0);
    const VoiceId v = audio.createVoice();

    audio.play(v, clip, 0);
    audio.setPosition(v, -3);
    EXPECT_DOUBLE_EQ(audio.position(v), 0);
    audio.setPosition(v, 9);
    EXPECT_DOUBLE_EQ(audio.position(v), 1.0);
    EXPECT_FALSE(audio.isPlaying(v)) << "a voice set to its clip's end has finished";

    audio.play(v, 0, 0);
    audio.play(v, 12345, 0);
    audio.play(999, clip, 0);
    EXPECT_EQ(audio.playCount(), 1) << "only plays of a real clip on a real voice count";
    audio.play(v, clip, 0);
    EXPECT_EQ(audio.playCount(), 2);

    audio.pause(999);
    audio.stop(999);
    audio.setPosition(999, 1);
    audio.destroyVoice(999);
    EXPECT_FALSE(audio.isPlaying(999));
    EXPECT_EQ(audio.position(999), 0);
    EXPECT_EQ(audio.clipLength(12345), 0);
}

// ---- Files ------------------------------------------------------------------------------------

TEST(DiskFileStore, ReplacesFilesWholeOrNotAtAll) {
    TempDir dir;
    DiskFileStore store(dir / "data/videos/");
    EXPECT_EQ(store.folder(), dir / "data/videos");
    EXPECT_TRUE(fs::is_directory(store.folder()));
    const std::string file = store.join("a.mp4");
    EXPECT_EQ(file, dir / "data/videos/a.mp4");

    ASSERT_TRUE(store.writeAll(file, Bytes{'o', 'l', 'd'}));
    ASSERT_TRUE(store.writeAll(file, Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(readFile(file), "new");
    EXPECT_FALSE(fs::exists(file + ".part"));

    // The temporary file cannot be made: the old file stays as it was.
    fs::create_directories(file + ".part/blocker");
    EXPECT_FALSE(store.writeAll(file, Bytes{'x'}));
    EXPECT_EQ(readFile(file), "new");
    fs::remove_all(file + ".part");

    // The rename fails (a folder with files holds the name): no temporary file is left behind.
    const std::string busy = store.join("busy");
    fs::create_directories(busy + "/inside");
    EXPECT_FALSE(store.writeAll(busy, Bytes{'x'}));
    EXPECT_FALSE(fs::exists(busy + ".part"));
    EXPECT_TRUE(fs::is_directory(busy + "/inside"));

    EXPECT_FALSE(store.writeAll(dir / "missing/folder/b.mp4", Bytes{'x'}));
    EXPECT_FALSE(fs::exists(dir / "missing/folder/b.mp4.part"));
}

TEST(DiskFileStore, ExistsIsForFilesAndRemoveSaysWhetherItDeleted) {
    TempDir dir;
    DiskFileStore store(dir.path.string());
    const std::string file = store.join("v.mp4");
    EXPECT_FALSE(store.exists(file));
    ASSERT_TRUE(store.writeAll(file, {}));
    EXPECT_TRUE(store.exists(file));
    EXPECT_FALSE(store.exists(store.folder())) << "a folder is not a stored file";
    EXPECT_TRUE(store.remove(file));
    EXPECT_FALSE(store.exists(file));
    EXPECT_FALSE(store.remove(file));
}

TEST(DiskFileStore, AppendsReadsBackInPiecesAndTellsAFullDevice) {
    TempDir dir;
    DiskFileStore store(dir.path.string());
    const std::string file = store.join("v.mp4.part");
    EXPECT_FALSE(store.fileSize(file).has_value());
    const Bytes first(300000, 'a'), second{'b', 'c'};
    auto w = store.openForWriting(file);
    ASSERT_TRUE(w && w->write(first.data(), first.size()) && w->finish());
    w = store.openForAppending(file);
    ASSERT_TRUE(w && w->write(second.data(), second.size()) && w->finish());
    EXPECT_EQ(store.fileSize(file), 300002u);
    std::string back;
    size_t pieces = 0;
    EXPECT_TRUE(store.readEach(file, [&](const uint8_t* d, size_t n) {
        back.append(reinterpret_cast<const char*>(d), n);
        ++pieces;
    }));
    EXPECT_EQ(back, std::string(300000, 'a') + "bc");
    EXPECT_GT(pieces, 1u) << "never the whole file at once";
    EXPECT_FALSE(store.readEach(store.join("missing"), [](const uint8_t*, size_t) {}));
    EXPECT_GT(store.freeSpace().value_or(0), 0u);

    // A device with no room at all: the failure says so.
    if (fs::exists("/dev/full")) {
        auto full = store.openForWriting("/dev/full");
        ASSERT_TRUE(full);
        EXPECT_FALSE(full->write(first.data(), first.size()) && full->finish());
        EXPECT_TRUE(full->outOfSpace());
    }
    auto fine = store.openForWriting(store.join("w"));
    EXPECT_FALSE(fine->outOfSpace());
}

TEST(FolderAssetSource, ReadsRelativePathsInsideItsFolderOnly) {
    TempDir dir;
    fs::create_directories(dir / "assets/Audios");
    writeFile(dir / "assets/Audios/pop.ogg", "pop");
    writeFile(dir / "assets/a..b", "dots");
    writeFile(dir / "secret", "secret");
    FolderAssetSource assets(dir / "assets");

    EXPECT_EQ(assets.read("Audios/pop.ogg"), (Bytes{'p', 'o', 'p'}));
    EXPECT_EQ(assets.read("a..b"), (Bytes{'d', 'o', 't', 's'})) << "dots inside a name are fine";
    EXPECT_FALSE(assets.read("Audios/missing.ogg"));
    const std::string absolute = dir / "secret";
    for (const std::string& outside : {std::string("../secret"), std::string("Audios/../../secret"), std::string(".."),
                                       std::string("Audios\\..\\..\\secret"), absolute, std::string()})
        EXPECT_FALSE(assets.read(outside)) << outside;
}

// ---- The SDL window ---------------------------------------------------------------------------

namespace {

constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/andika/";

/// An assets folder with the app's fonts, for opening windows.
struct FontAssets {
    TempDir dir;
    FolderAssetSource source{dir / "assets"};
    FontAssets() {
        fs::create_directories(dir / "assets/Fonts");
        for (const char* name : {"Andika-Regular.ttf", "Andika-Bold.ttf"})
            fs::create_symlink(std::string(kSystemFonts) + name, dir / (std::string("assets/Fonts/") + name));
    }
};

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pixel& p) { return os << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")"; }

constexpr Pixel kRed{255, 0, 0}, kWhite{255, 255, 255}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

/// A screenshot read back from its PNG file.
class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Pixel at(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

using cz::test::encodePng;

/// PNG bytes of a picture whose left half is `left` and right half `right`.
Bytes makePng(int w, int h, Pixel left, Pixel right) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &l, SDL_MapRGBA(s->format, Uint8(left.r), Uint8(left.g), Uint8(left.b), 255));
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, Uint8(right.r), Uint8(right.g), Uint8(right.b), 255));
    return encodePng(s);
}

class SdlWindowTest : public ::testing::Test {
protected:
    /// Opens a headless window of that size (replacing the previous one).
    SdlRenderer& open(int width, int height) {
        platform.reset();
        platform = std::make_unique<SdlPlatform>();
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.headless = true;
        const std::string error = platform->open(options, fonts.source);
        EXPECT_EQ(error, "");
        return *static_cast<SdlRenderer*>(platform->renderer());
    }
    std::string shot(const std::string& name) {
        const std::string path = out / name;
        EXPECT_EQ(platform->screenshot(path), "");
        return path;
    }

    FontAssets fonts;
    TempDir out;
    std::unique_ptr<SdlPlatform> platform;
};

}  // namespace

TEST_F(SdlWindowTest, OpeningWithoutTheFontsSaysWhichFileIsMissing) {
    TempDir empty;
    FolderAssetSource assets(empty.path.string());
    SdlPlatform p;
    WindowOptions options;
    options.headless = true;
    const std::string error = p.open(options, assets);
    EXPECT_NE(error.find("Fonts/Andika-Regular.ttf"), std::string::npos) << error;
    EXPECT_EQ(p.renderer(), nullptr);
}

TEST_F(SdlWindowTest, DrawsTheDesignViewWithYUpTintsRotationAndNestedClips) {
    SdlRenderer& r = open(1024, 768);
    int w = 0, h = 0;
    const TextureId white = r.loadTexture(makePng(8, 8, kWhite, kWhite), w, h);
    const TextureId halves = r.loadTexture(makePng(64, 32, kWhite, kBlue), w, h);
    ASSERT_NE(white, 0);
    ASSERT_NE(halves, 0);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(r.loadTexture(Bytes{1, 2, 3}, w, h), 0);

    r.beginFrame({1, 0, 0, 1});
    r.drawTexture(white, {0, 0, 8, 8}, {512, 384}, {100, 100}, 0, {1, 1, 1, 1});
    r.drawTexture(white, {0, 0, 8, 8}, {100, 700}, {50, 50}, 0, {0, 1, 0, 1});  // near the top
    // A quarter turn counter-clockwise brings the white left half to the bottom.
    r.drawTexture(halves, {0, 0, 64, 32}, {800, 384}, {200, 100}, 90, {1, 1, 1, 1});
    r.pushClip({300, 0, 200, 200});
    r.pushClip({400, 0, 400, 400});
    r.fillRect({0, 0, 1024, 768}, {0, 0, 1, 1});
    r.popClip();
    r.popClip();
    r.fillRect({900, 40, 20, 20}, {0, 1, 0, 1});
    r.endFrame();

    Picture p(shot("view.png"));
    ASSERT_TRUE(p.loaded());
    EXPECT_EQ(p.width(), 1024);
    EXPECT_EQ(p.height(), 768);
    const struct {
        int x, y;  // world point
        Pixel expected;
        const char* what;
    } checks[] = {
        {512, 384, kWhite, "white quad"},
        {300, 384, kRed, "clear colour"},
        {100, 700, kGreen, "tinted quad near the top"},
        {100, 68, kRed, "nothing near the bottom"},
        {800, 384 - 60, kWhite, "rotated: left half below"},
        {800, 384 + 60, kBlue, "rotated: right half above"},
        {450, 100, kBlue, "inside both clips"},
        {350, 100, kRed, "inside the outer clip only"},
        {550, 100, kRed, "inside the inner clip only"},
        {910, 50, kGreen, "after the clips are popped"},
    };
    for (const auto& c : checks) EXPECT_EQ(p.at(c.x, 768 - c.y), c.expected) << c.what;
}

TEST_F(SdlWindowTest, SkipsUnchangedFramesButStillShowsThemInScreenshots) {
    SdlRenderer& r = open(1024, 768);
    int w = 0, h = 0;
    const TextureId white = r.loadTexture(makePng(8, 8, kWhite, kWhite), w, h);
    auto frame = [&](float x) {
        r.beginFrame({0, 0, 0, 1});
        r.drawTexture(white, {0, 0, 8, 8}, {x, 384}, {100, 100}, 0, {1, 1, 1, 1});
        r.endFrame();
        return r.lastFramePresented();
    };
    EXPECT_TRUE(frame(200));
    EXPECT_FALSE(frame(200));
    EXPECT_EQ(Picture(shot("same.png")).at(200, 384), kWhite);
    EXPECT_TRUE(frame(600));
    r.invalidate();
    EXPECT_TRUE(frame(600));
    EXPECT_FALSE(frame(600));

    // A texture freed between drawing and the end of the frame is left out, not used.
    r.beginFrame({0, 0, 0, 1});
    r.drawTexture(white, {0, 0, 8, 8}, {200, 384}, {100, 100}, 0, {1, 1, 1, 1});
    r.freeTexture(white);
    r.endFrame();
    EXPECT_EQ(Picture(shot("freed.png")).at(200, 384), kBlack);
}

// A picture comes from the file that suits the view's scale and is drawn the same from either:
// its size and source rectangles stay those of the full density; a resize reads it again.
TEST_F(SdlWindowTest, PicturesComeAtTheViewsDensityAndAreReadAgainForANewScale) {
    std::vector<float> asked;
    // The half-density file is red and blue, the full one white and blue: the left half tells
    // which one is drawn.
    const Bytes half = makePng(32, 16, kRed, kBlue), full = makePng(64, 32, kWhite, kBlue);
    const PictureReader read = [&](float scale) -> std::optional<PictureFile> {
        asked.push_back(scale);
        return scale <= 1 ? PictureFile{half, 1} : PictureFile{full, 2};
    };
    auto drawAndLook = [&](SdlRenderer& r, TextureId id, float scale) {
        r.beginFrame({0, 0, 0, 1});
        r.drawTexture(id, {0, 0, 64, 32}, {512, 384}, {256, 128}, 0, {1, 1, 1, 1});
        r.drawTexture(id, {32, 0, 32, 32}, {200, 200}, {64, 64}, 0, {1, 1, 1, 1});  // the right half only
        r.endFrame();
        Picture p(shot("density.png"));
        const auto at = [&](int x, int y) { return p.at(int(x * scale), int((768 - y) * scale)); };
        return std::tuple{at(512 - 64, 384), at(512 + 64, 384), at(200, 200)};
    };
    {
        SdlRenderer& r = open(1024, 768);
        int w = 0, h = 0;
        const TextureId id = r.loadPicture(read, w, h);
        ASSERT_NE(id, 0);
        EXPECT_EQ(asked, std::vector<float>{1});
        EXPECT_EQ(std::pair(w, h), std::pair(64, 32)) << "the size is the full density's whatever file was read";
        EXPECT_EQ(drawAndLook(r, id, 1), std::tuple(kRed, kBlue, kBlue));
    }
    {
        asked.clear();
        SdlRenderer& r = open(2048, 1536);
        int w = 0, h = 0;
        const TextureId id = r.loadPicture(read, w, h);
        EXPECT_EQ(asked, std::vector<float>{2});
        EXPECT_EQ(std::pair(w, h), std::pair(64, 32));
        EXPECT_EQ(drawAndLook(r, id, 2), std::tuple(kWhite, kBlue, kBlue));

        // The window shrinks to one pixel per design pixel: the picture is read for it.
        asked.clear();
        SDL_Window* window = nullptr;  // the open one: the newest that still exists
        for (Uint32 id = 1; id < 1000; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) window = w;
        ASSERT_NE(window, nullptr);
        SDL_SetWindowSize(window, 1024, 768);
        EXPECT_EQ(drawAndLook(r, id, 1), std::tuple(kRed, kBlue, kBlue));
        EXPECT_EQ(asked, std::vector<float>{1});
    }
    {
        // A half-density file that does not decode: the full one is read instead.
        asked.clear();
        SdlRenderer& r = open(1024, 768);
        const PictureReader brokenHalf = [&](float scale) -> std::optional<PictureFile> {
            asked.push_back(scale);
            return scale <= 1 ? PictureFile{Bytes{1, 2, 3}, 1} : PictureFile{full, 2};
        };
        int w = 0, h = 0;
        const TextureId id = r.loadPicture(brokenHalf, w, h);
        ASSERT_NE(id, 0);
        EXPECT_EQ(asked, (std::vector<float>{1, 2}));
        EXPECT_EQ(std::pair(w, h), std::pair(64, 32));
        EXPECT_EQ(drawAndLook(r, id, 1), std::tuple(kWhite, kBlue, kBlue));
    }
}

// The first screen's pictures, decoded while the window opens, are used only where they are the
// very file and scale the renderer would decode.
TEST_F(SdlWindowTest, PicturesDecodedAheadAreUsedOnlyForTheirOwnFileAndScale) {
    const Bytes redBlue = makePng(64, 32, kRed, kBlue), greenWhite = makePng(64, 32, kGreen, kWhite);
    const struct {
        const char* what;
        Bytes aheadFile;
        float aheadScale;
    } cases[] = {
        {"the same file and scale", redBlue, 1},
        {"another file", greenWhite, 1},
        {"another scale", redBlue, 2},
    };
    for (const auto& c : cases) {
        SdlRenderer& r = open(1024, 768);
        r.takePicturesDecodedAhead(SdlRenderer::decodeAhead({PictureFile{c.aheadFile, 2}}, c.aheadScale));
        int w = 0, h = 0;
        const TextureId id = r.loadPicture([&](float) { return std::optional(PictureFile{redBlue, 2}); }, w, h);
        ASSERT_NE(id, 0) << c.what;
        EXPECT_EQ(std::pair(w, h), std::pair(64, 32)) << c.what;
        r.beginFrame({0, 0, 0, 1});
        r.drawTexture(id, {0, 0, 64, 32}, {512, 384}, {256, 128}, 0, {1, 1, 1, 1});
        r.endFrame();
        Picture p(shot("ahead.png"));
        EXPECT_EQ(p.at(512 - 64, 384), kRed) << c.what;
        EXPECT_EQ(p.at(512 + 64, 384), kBlue) << c.what;
    }
}

// Opaque pictures are copied, pictures of one colour filled, and what an opaque cover of the
// whole view hides is not drawn: the same pixels as blending everything in turn.
TEST_F(SdlWindowTest, OpaqueAndPlainPicturesAndCoversDrawTheSamePixels) {
    SdlRenderer& r = open(1024, 768);
    int w = 0, h = 0;
    const TextureId white = r.loadTexture(makePng(16, 16, kWhite, kWhite), w, h);  // one colour
    const TextureId halves = r.loadTexture(makePng(64, 32, kRed, kBlue), w, h);   // opaque
    const struct {
        const char* what;
        float coverAlpha;  // the white cover over the whole view, drawn last
        bool clipped;      // the cover drawn inside a clip of the left half
        Pixel left, right, corner;
    } cases[] = {
        {"no cover", 0, false, kRed, kBlue, kBlack},
        {"an opaque cover hides all", 1, false, kWhite, kWhite, kWhite},
        {"a clipped cover hides only its part", 1, true, kWhite, kBlue, kWhite},
        {"a translucent cover lets the rest show", 0.5f, false, Pixel{255, 128, 128}, Pixel{128, 128, 255}, Pixel{128, 128, 128}},
    };
    for (const auto& c : cases) {
        r.beginFrame({0, 0, 0, 1});
        r.drawTexture(halves, {0, 0, 64, 32}, {512, 384}, {512, 256}, 0, {1, 1, 1, 1});
        if (c.clipped) r.pushClip({0, 0, 512, 768});
        if (c.coverAlpha > 0) r.drawTexture(white, {0, 0, 16, 16}, {512, 384}, {1100, 840}, 0, {1, 1, 1, c.coverAlpha});
        if (c.clipped) r.popClip();
        r.endFrame();
        Picture p(shot("cover.png"));
        const auto near = [](Pixel a, Pixel b) {
            return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
        };
        EXPECT_PRED2(near, p.at(400, 384), c.left) << c.what;
        EXPECT_PRED2(near, p.at(700, 384), c.right) << c.what;
        EXPECT_PRED2(near, p.at(20, 20), c.corner) << c.what;
    }
}

// A picture is decoded when it is first drawn: one hidden under an opaque cover of the whole
// view (a screen's first frame, under its fade overlay) costs nothing until it shows. Its size
// comes from its file's header, and a file broken after the header draws nothing, once said.
TEST_F(SdlWindowTest, APictureIsDecodedWhenItIsFirstSeen) {
    SdlRenderer& r = open(1024, 768);
    RecordingLogSink log;
    const std::string said = "Una imagen no se puede descodificar (su archivo está dañado); se deja vacía.";
    int w = 0, h = 0;
    const TextureId white = r.loadTexture(makePng(8, 8, kWhite, kWhite), w, h);
    const TextureId halves = r.loadTexture(makePng(64, 32, kRed, kBlue), w, h);
    Bytes broken = makePng(40, 20, kRed, kBlue);
    std::fill(broken.begin() + 40, broken.end(), 0x5A);  // after the header
    const TextureId damaged = r.loadTexture(broken, w, h);
    ASSERT_NE(damaged, 0u);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(r.loadTexture(Bytes(100, 0x5A), w, h), 0u) << "no picture at all: nothing to load";

    const auto frame = [&](bool covered) {
        r.beginFrame({0, 0, 0, 1});
        r.drawTexture(halves, {0, 0, 64, 32}, {512, 384}, {512, 256}, 0, {1, 1, 1, 1});
        r.drawTexture(damaged, {0, 0, 40, 20}, {512, 100}, {400, 200}, 0, {1, 1, 1, 1});
        if (covered) r.drawTexture(white, {0, 0, 8, 8}, {512, 384}, {1100, 840}, 0, {1, 1, 1, 1});
        r.endFrame();
    };
    frame(true);
    EXPECT_EQ(log.count(said), 0) << "nothing under the cover was decoded";
    EXPECT_EQ(Picture(shot("covered.png")).at(400, 384), kWhite);
    frame(false);
    EXPECT_EQ(log.count(said), 1);
    Picture p(shot("uncovered.png"));
    EXPECT_EQ(p.at(400, 384), kRed);
    EXPECT_EQ(p.at(700, 384), kBlue);
    EXPECT_EQ(p.at(512, 668), kBlack) << "the broken picture stays empty";
    frame(true);
    frame(false);
    EXPECT_EQ(log.count(said), 1) << "a broken picture is tried once";

    // A packaged picture is named by its file.
    const TextureId named = r.loadPicture([&](float) { return std::optional(PictureFile{broken, 2, "Sprites/roto.png"}); }, w, h);
    r.beginFrame({0, 0, 0, 1});
    r.drawTexture(named, {0, 0, 40, 20}, {512, 100}, {400, 200}, 0, {1, 1, 1, 1});
    r.endFrame();
    EXPECT_EQ(log.count("La imagen Sprites/roto.png no se puede descodificar (su archivo está dañado); se deja vacía."), 1);
}

// Frames that begin alike start from a layer that holds their still part: whatever changes in
// it, or after it, must show in the very next frame, as if everything were drawn again.
TEST_F(SdlWindowTest, TheStillPartKeptInALayerShowsEveryChangeInTheNextFrame) {
    SdlRenderer& r = open(1024, 768);
    int w = 0, h = 0;
    const TextureId white = r.loadTexture(makePng(8, 8, kWhite, kWhite), w, h);
    const TextureId halves = r.loadTexture(makePng(64, 32, kWhite, kBlue), w, h);
    struct Scene {
        Color background{1, 1, 1, 1};  // the tint of the full-view picture drawn first
        float tileX = 200;             // a still tile
        float moverX = 600;            // something that moves, inside a clip
        TextureId tile = 0;
    } scene;
    scene.tile = halves;
    auto frame = [&](const std::function<void()>& beforeTheEnd = nullptr) {
        r.beginFrame({0, 0, 0, 1});
        r.drawTexture(white, {0, 0, 8, 8}, {512, 384}, {1024, 768}, 0, scene.background);
        r.drawTexture(scene.tile, {0, 0, 64, 32}, {scene.tileX, 384}, {128, 64}, 0, {1, 1, 1, 1});
        r.pushClip({500, 300, 300, 200});
        r.drawTexture(white, {0, 0, 8, 8}, {scene.moverX, 400}, {100, 100}, 0, {0, 0, 1, 1});
        r.popClip();
        r.fillRect({900, 700, 40, 40}, {0, 1, 0, 1});
        if (beforeTheEnd) beforeTheEnd();
        r.endFrame();
        r.invalidate();  // every frame drawn, as while something else animates
    };
    auto settle = [&] {
        for (int i = 0; i < 10; ++i) frame();
    };
    struct Check {
        int x, y;
        Pixel expected;
        const char* what;
    };
    auto expectPixels = [&](const char* name, std::initializer_list<Check> checks) {
        Picture p(shot(name));
        ASSERT_TRUE(p.loaded());
        for (const Check& c : checks) EXPECT_EQ(p.at(c.x, 768 - c.y), c.expected) << name << ": " << c.what;
    };

    settle();
    expectPixels("still.png", {{50, 50, kWhite, "background"},
                               {180, 384, kWhite, "tile's left half"},
                               {220, 384, kBlue, "tile's right half"},
                               {600, 400, kBlue, "mover"},
                               {920, 720, kGreen, "fill drawn last"}});

    // Moving every frame: the part before it stays in the layer, the clip still holds it.
    for (float x : {620.f, 640.f, 660.f, 780.f}) {
        scene.moverX = x;
        frame();
    }
    expectPixels("moved.png", {{780, 400, kBlue, "mover at its new place"},
                               {620, 400, kWhite, "its old place"},
                               {820, 400, kWhite, "the clip cuts what passes its edge"},
                               {180, 384, kWhite, "tile"}});

    settle();
    scene.background = {1, 0, 0, 1};  // the first command of the layer changes
    frame();
    expectPixels("background.png", {{50, 50, kRed, "new background colour"},
                                    {220, 384, kBlue, "tile"},
                                    {780, 400, kBlue, "mover"},
                                    {920, 720, kGreen, "fill"}});

    settle();
    r.rest();  // still for a while: the layer goes; the next change is drawn without it
    scene.tileX = 300;  // a still tile moves once
    frame();
    expectPixels("tile.png", {{180, 384, kRed, "tile's old place"}, {320, 384, kBlue, "tile's new place"}});
    for (float x : {700.f, 640.f}) {  // and the layer forms again under what moves
        scene.moverX = x;
        frame();
    }
    expectPixels("after-rest.png", {{640, 400, kBlue, "mover"}, {720, 400, kRed, "its old place"}, {320, 384, kBlue, "tile"}});

    settle();
    scene.tile = white;  // the same place, another picture
    frame();
    expectPixels("picture.png", {{320, 384, kWhite, "the new picture"}});

    // A picture the layer holds is freed while a frame that names it is drawn: the frame leaves
    // it out, as a full draw would.
    settle();
    frame([&] { r.freeTexture(white); });
    expectPixels("freed.png", {{50, 50, kBlack, "the freed background is not drawn"}, {320, 384, kBlack, "nor the tile"}});
}

TEST_F(SdlWindowTest, LetterboxesTheViewAndMapsWindowPointsBack) {
    struct Case {
        int windowW, windowH;
        float x, y;  // window point
        bool inside;
        Vec2 design;
    } cases[] = {
        {2048, 768, 512, 0, true, {0, 768}},
        {2048, 768, 1536, 768, true, {1024, 0}},
        {2048, 768, 100, 300, false, {0, 468}},
        {1024, 1536, 0, 384, true, {0, 768}},
        {1024, 1536, 512, 100, false, {512, 768}},
        {2048, 1536, 1024, 768, true, {512, 384}},
        // Windows lower or narrower than the smallest the desktop allows are made that size
        // (240 high): the whole view shows, its top bar and back button too.
        {1201, 123, 440, 0, true, {0, 768}},
        {1201, 123, 760, 240, true, {1024, 0}},
        {100, 50, 320, 240, true, {1024, 0}},
    };
    for (const Case& c : cases) {
        SdlRenderer& r = open(c.windowW, c.windowH);
        SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH << " window at " << c.x << ", " << c.y);
        Vec2 d;
        EXPECT_EQ(r.windowToDesign(c.x, c.y, d), c.inside);
        EXPECT_NEAR(d.x, c.design.x, 0.01);
        EXPECT_NEAR(d.y, c.design.y, 0.01);
    }

    // The bars continue the colours of the view's edges exactly, and follow them when the
    // picture changes.
    auto near = [](Pixel got, Pixel edge) { return got == edge; };
    SdlRenderer& r = open(2048, 768);
    for (auto [left, right] : {std::pair{kBlue, kRed}, std::pair{kGreen, kWhite}}) {
        r.beginFrame({1, 1, 1, 1});
        r.fillRect({0, 0, 512, 768}, {left.r / 255.f, left.g / 255.f, left.b / 255.f, 1});
        r.fillRect({512, 0, 512, 768}, {right.r / 255.f, right.g / 255.f, right.b / 255.f, 1});
        r.endFrame();
        Picture p(shot("wide.png"));
        ASSERT_TRUE(p.loaded());
        EXPECT_EQ(p.width(), 2048);
        for (int y : {2, 384, 765}) {
            EXPECT_PRED2(near, p.at(100, y), left) << "left bar at " << y;
            EXPECT_PRED2(near, p.at(509, y), left) << "left bar at " << y;
            EXPECT_PRED2(near, p.at(1540, y), right) << "right bar at " << y;
        }
        EXPECT_EQ(p.at(514, 384), left) << "view";
        EXPECT_EQ(p.at(1533, 384), right) << "view";
    }
    SdlRenderer& tall = open(1024, 1536);
    tall.beginFrame({1, 1, 1, 1});
    tall.fillRect({0, 384, 1024, 384}, {0, 0, 1, 1});  // the upper half of the view
    tall.fillRect({0, 0, 1024, 384}, {0, 1, 0, 1});
    tall.endFrame();
    Picture p(shot("tall.png"));
    ASSERT_TRUE(p.loaded());
    EXPECT_PRED2(near, p.at(512, 100), kBlue) << "top bar";
    EXPECT_PRED2(near, p.at(512, 1500), kGreen) << "bottom bar";
    EXPECT_EQ(p.at(512, 400), kBlue) << "view";
}

TEST_F(SdlWindowTest, MeasuresTextInDesignPixelsAndRendersItSharpAtTheWindowsScale) {
    SdlRenderer& r = open(1024, 768);
    const Vec2 small = r.measureText("Hola mundo", {24, false});
    const Vec2 large = r.measureText("Hola mundo", {48, false});
    EXPECT_GT(small.x, 50);
    EXPECT_NEAR(large.x, 2 * small.x, 4);
    EXPECT_GT(r.measureText("Hola mundo", {24, true}).x, small.x) << "the bold font is the real, wider one";
    const Vec2 empty = r.measureText("", {24, false});
    EXPECT_EQ(empty.x, 0);
    EXPECT_NEAR(empty.y, small.y, 0.01);
    const TextTexture none = r.renderText("", {24, false});
    EXPECT_EQ(none.id, 0);
    EXPECT_NEAR(none.size.y, small.y, 0.01);
    r.rest();  // its fonts are closed, and opened again for the next text
    EXPECT_EQ(r.measureText("Hola mundo", {24, false}).x, small.x);
    EXPECT_NE(r.renderText("Hola", {24, true}).id, 0);

    // In a window twice the design size, text is rendered with twice the pixels, yet has the
    // same design size, and a source rectangle in design pixels shows all of it.
    SdlRenderer& big = open(2048, 1536);
    const std::string text = "          l";  // ink only at the right end
    const Vec2 measured = big.measureText(text, {32, false});
    const TextTexture t = big.renderText(text, {32, false});
    ASSERT_NE(t.id, 0);
    EXPECT_NEAR(t.size.x, measured.x, 1);
    EXPECT_NEAR(t.size.y, measured.y, 1);
    big.beginFrame({0, 0, 0, 1});
    big.drawTexture(t.id, {0, 0, t.size.x, t.size.y}, {512, 384}, t.size, 0, {1, 1, 1, 1});
    big.endFrame();
    Picture p(shot("text.png"));
    ASSERT_TRUE(p.loaded());
    int inkRight = 0;
    for (int x = int((512 + t.size.x / 4) * 2); x < int((512 + t.size.x / 2) * 2); ++x)
        for (int y = int((384 - t.size.y / 2) * 2); y < int((384 + t.size.y / 2) * 2); ++y)
            if (p.at(x, y).r > 128) ++inkRight;
    EXPECT_GT(inkRight, 20);
}

namespace {

/// Covers the whole view and records the pointer.
class TapRecorder : public Component {
public:
    bool hitTest(Vec2) const override { return true; }
    bool takesPointer() const override { return true; }
    void pointerDown(Vec2 p) override { events.push_back({'D', p}); }
    void pointerUp(Vec2 p, bool) override { events.push_back({'U', p}); }
    void pointerCancel() override { events.push_back({'C', {}}); }
    struct Event {
        char phase;
        Vec2 at;
    };
    std::vector<Event> events;
};

class SuspendRecorder : public VirtualAudio {
public:
    void setSuspended(bool suspended) override { calls.push_back(suspended); }
    std::vector<bool> calls;
};

void pushMouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void pushEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

}  // namespace

TEST_F(SdlWindowTest, TurnsMouseAndTouchIntoOnePointerInDesignCoordinates) {
    open(2048, 768);  // view from window x 512 to 1536
    Engine engine(EngineDevices{&fonts.source});
    ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [{"name": "Pad"}]})", "Test", false), "");
    TapRecorder* pad = engine.find("Pad")->addComponent<TapRecorder>();
    auto run = [&] {
        const bool running = platform->pollEvents(engine);
        engine.frame(0.016);
        return running;
    };

    pushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);  // in the letterbox bar
    pushMouseButton(SDL_MOUSEBUTTONUP, 100, 100);
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 600, 100, SDL_BUTTON_RIGHT);
    pushMouseButton(SDL_MOUSEBUTTONUP, 600, 100, SDL_BUTTON_RIGHT);
    pushMotion(700, 200);
    EXPECT_TRUE(run());
    EXPECT_TRUE(pad->events.empty()) << "a press in the bars, a right button or hovering touch nothing";

    pushMouseButton(SDL_MOUSEBUTTONDOWN, 612, 68);
    pushMotion(50, 100);                            // a drag may go through the bars
    pushMouseButton(SDL_MOUSEBUTTONUP, 50, 100);    // released there: clamped to the view
    EXPECT_TRUE(run());
    ASSERT_EQ(pad->events.size(), 2u);
    EXPECT_EQ(pad->events[0].phase, 'D');
    EXPECT_NEAR(pad->events[0].at.x, 100, 0.01);
    EXPECT_NEAR(pad->events[0].at.y, 700, 0.01);
    EXPECT_EQ(pad->events[1].phase, 'U');
    EXPECT_NEAR(pad->events[1].at.x, 0, 0.01);
    EXPECT_NEAR(pad->events[1].at.y, 668, 0.01);

    // Going to the background cancels a held press (no click) and suspends the sound once.
    SuspendRecorder audio;
    platform->setAudio(&audio);
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 1024, 384);
    pushEvent(SDL_APP_WILLENTERBACKGROUND);
    pushEvent(SDL_APP_DIDENTERBACKGROUND);
    EXPECT_TRUE(run());
    EXPECT_TRUE(platform->suspended());
    ASSERT_EQ(pad->events.size(), 4u);
    EXPECT_EQ(pad->events[3].phase, 'C');
    pushEvent(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(run());
    EXPECT_FALSE(platform->suspended());
    EXPECT_EQ(audio.calls, (std::vector<bool>{true, false}));

    pushEvent(SDL_QUIT);
    EXPECT_FALSE(run());
}

// ---- PNG files ----------------------------------------------------------------------------------

// Whatever the PNG's own format, pictures come out as ARGB8888 with the same colours; screenshots
// go back out as PNG files.
TEST(PngFile, DecodesEveryKindOfPngToArgbAndWritesScreenshots) {
    auto filled = [](Uint32 format, SDL_Color c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, SDL_BITSPERPIXEL(format), format);
        if (s->format->palette) {
            SDL_SetPaletteColors(s->format->palette, &c, 0, 1);
            SDL_FillRect(s, nullptr, 0);
        } else {
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        }
        return s;
    };
    const struct {
        const char* what;
        Uint32 format;
        SDL_Color colour;
    } cases[] = {
        {"RGB", SDL_PIXELFORMAT_RGB24, {200, 100, 50, 255}},
        {"RGBA, half transparent", SDL_PIXELFORMAT_RGBA32, {10, 120, 240, 128}},
        {"a palette", SDL_PIXELFORMAT_INDEX8, {30, 200, 90, 255}},
    };
    for (const auto& c : cases) {
        SDL_Surface* decoded = decodePng(encodePng(filled(c.format, c.colour)));
        ASSERT_NE(decoded, nullptr) << c.what;
        EXPECT_EQ(decoded->format->format, SDL_PIXELFORMAT_ARGB8888) << c.what;
        EXPECT_EQ(std::pair(decoded->w, decoded->h), std::pair(6, 4)) << c.what;
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(static_cast<const Uint32*>(decoded->pixels)[5], decoded->format, &r, &g, &b, &a);
        EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{c.colour.r, c.colour.g, c.colour.b, c.colour.a})) << c.what;
        SDL_FreeSurface(decoded);
    }
    EXPECT_EQ(decodePng(Bytes{0x89, 'P', 'N', 'G', 1, 2, 3}), nullptr) << "a broken file";
    EXPECT_EQ(decodePng(Bytes{}), nullptr);

    TempDir dir;
    SDL_Surface* shot = filled(SDL_PIXELFORMAT_RGB24, {1, 2, 3, 255});
    EXPECT_EQ(writePng(shot, (dir.path / "shot.png").string()), "");
    EXPECT_EQ(Picture((dir.path / "shot.png").string()).at(5, 3), (Pixel{1, 2, 3}));
    EXPECT_NE(writePng(shot, (dir.path / "no-such-folder" / "shot.png").string()), "") << "an unwritable path is said";
    SDL_FreeSurface(shot);
}

// ---- Libraries opened when first needed --------------------------------------------------------

TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndSaysWhatIsMissing) {
    SharedLibrary none({"libcantaluz-nowhere.so.7", "libcantaluz-nowhere.so"});
    EXPECT_FALSE(none.loaded());
    EXPECT_NE(none.error().find("libcantaluz-nowhere.so.7"), std::string::npos)
        << "the reason names the expected library: " << none.error();
    double (*f)(double) = reinterpret_cast<double (*)(double)>(1);
    none.bind(f, "cos");
    EXPECT_EQ(f, nullptr) << "nothing is found in a library that did not load";

    SharedLibrary math({"libcantaluz-nowhere.so.7", "libm.so.6"});
    ASSERT_TRUE(math.loaded()) << math.error();
    EXPECT_EQ(math.error(), "") << "a later name that loads leaves no error behind";
    double (*cosFn)(double) = nullptr;
    math.bind(cosFn, "cos");
    ASSERT_NE(cosFn, nullptr);
    EXPECT_DOUBLE_EQ(cosFn(0), 1.0);
    double (*missing)(double) = nullptr;
    math.bind(missing, "cantaluz_no_such_function");
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(math.error().find("cantaluz_no_such_function"), std::string::npos) << math.error();
}

// ---- the mixer on SDL audio ---------------------------------------------------------------------

namespace {

class SdlAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A driver that does not exist: the device must fall back to SDL's dummy driver.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    // The fallback leaves the dummy driver chosen for the process; each test starts afresh.
    void SetUp() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
    RecordingLogSink log;
};

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 2000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition()) return true;
        SDL_Delay(10);
    }
    return condition();
}

}  // namespace

TEST_F(SdlAudioTest, WithoutASoundCardLogsOneLineAndRejectsUndecodableClips) {
    SdlAudio audio;
    EXPECT_EQ(log.count("No hay dispositivo de sonido; la app sigue sin sonido."), 0)
        << "the card is asked for with the first clip, not before the first frame";
    audio.setSuspended(true);  // to the background before any sound: kept for the card
    EXPECT_EQ(audio.loadClip(Bytes(5000, 0x42), AudioKind::Sound), 0);
    EXPECT_EQ(log.count("No hay dispositivo de sonido; la app sigue sin sonido."), 1);
    const size_t before = log.lines.size();
    EXPECT_EQ(audio.loadClip(Bytes(5000, 0x42), AudioKind::Sound), 0);
    EXPECT_EQ(audio.loadClip({}, AudioKind::Sound), 0);
    EXPECT_EQ(log.lines.size(), before) << "an undecodable clip is silent, and the card is asked for once";
    audio.setSuspended(false);
}

TEST_F(SdlAudioTest, ShortClipsPlayPauseResumeAndEndAsChunks) {
    SdlAudio audio;
    const ClipId clip = audio.loadClip(makeWav(44100, 2, 0.6), AudioKind::Sound);
    ASSERT_NE(clip, 0);
    EXPECT_NEAR(audio.clipLength(clip), 0.6, 0.001);
    const VoiceId v = audio.createVoice();

    audio.play(v, clip, 0.1);
    EXPECT_TRUE(audio.isPlaying(v));
    SDL_Delay(100);
    const double playing = audio.position(v);
    EXPECT_GT(playing, 0.15);
    EXPECT_LT(playing, 0.5);

    audio.pause(v);
    const double paused = audio.position(v);
    SDL_Delay(100);
    EXPECT_FALSE(audio.isPlaying(v));
    EXPECT_DOUBLE_EQ(audio.position(v), paused);

    audio.setSuspended(true);
    audio.setSuspended(false);
    SDL_Delay(60);
    EXPECT_FALSE(audio.isPlaying(v)) << "coming back from the background does not resume a paused voice";
    EXPECT_DOUBLE_EQ(audio.position(v), paused);

    audio.play(v, clip, paused);
    EXPECT_TRUE(waitUntil([&] { return !audio.isPlaying(v); }));
    EXPECT_NEAR(audio.position(v), 0.6, 0.001) << "a finished voice rests at the end";

    audio.play(v, clip, 0);
    audio.stop(v);
    EXPECT_FALSE(audio.isPlaying(v));
    EXPECT_EQ(audio.position(v), 0);
}

// The kind is the caller's word, and both devices follow the same policy with it: a long clip
// loaded as a sound overlaps like any sound, kMaxSounds at most; a short one loaded as music stops
// the other music. A voice keeps its own position, also a seek before its first play.
TEST_F(SdlAudioTest, BothDevicesPlayTheKindTheCallerSaysWithOnePolicy) {
    const auto check = [](AudioDevice& audio, const char* device) {
        SCOPED_TRACE(device);
        const ClipId longSound = audio.loadClip(makeWav(8000, 1, 6.0), AudioKind::Sound);
        const ClipId shortMusic = audio.loadClip(makeWav(8000, 1, 1.0), AudioKind::Music);
        const ClipId otherMusic = audio.loadClip(makeWav(8000, 1, 2.0), AudioKind::Music);
        ASSERT_TRUE(longSound && shortMusic && otherMusic);
        std::vector<VoiceId> sounds;
        for (int i = 0; i <= kMaxSounds; ++i) sounds.push_back(audio.createVoice());
        const VoiceId first = audio.createVoice(), second = audio.createVoice();

        for (int i = 0; i < kMaxSounds; ++i) audio.play(sounds[size_t(i)], longSound, 0);
        audio.play(first, shortMusic, 0);
        for (int i = 0; i < kMaxSounds; ++i) EXPECT_TRUE(audio.isPlaying(sounds[size_t(i)])) << "sound " << i;
        EXPECT_TRUE(audio.isPlaying(first)) << "music is not counted among the sounds";
        audio.play(sounds.back(), longSound, 0);
        EXPECT_FALSE(audio.isPlaying(sounds.back())) << "one sound more than kMaxSounds is skipped";
        audio.stop(sounds.front());
        audio.play(sounds.back(), longSound, 0);
        EXPECT_TRUE(audio.isPlaying(sounds.back())) << "once one ends, the next sound plays";

        audio.play(second, otherMusic, 0);
        EXPECT_TRUE(audio.isPlaying(second));
        EXPECT_FALSE(audio.isPlaying(first)) << "one music at a time, however short";

        const VoiceId seeking = audio.createVoice();
        audio.setClip(seeking, otherMusic);
        audio.setPosition(seeking, 1.5);
        EXPECT_DOUBLE_EQ(audio.position(seeking), 1.5) << "a seek before the first play is kept";
        audio.play(seeking, otherMusic, audio.position(seeking));
        EXPECT_NEAR(audio.position(seeking), 1.5, 0.05);
        audio.setClip(seeking, shortMusic);
        EXPECT_FALSE(audio.isPlaying(seeking));
        EXPECT_DOUBLE_EQ(audio.position(seeking), 0) << "a new clip starts stopped at 0";
    };
    VirtualAudio headless;
    check(headless, "VirtualAudio");
    SdlAudio mixer;
    check(mixer, "SdlAudio");
}

// The mixer's one stream, or 0 when it is closed.
SDL_AudioDeviceID openStream() {
    for (SDL_AudioDeviceID id = 2; id < 32; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

// A resting app that sounds nothing pauses the sound card's stream, and closes it when it stays
// silent; a sound that plays wakes or opens it, and a rest while something sounds leaves it alone.
TEST_F(SdlAudioTest, ARestingSilentAppPausesThenClosesTheStreamAndTheNextSoundWakesIt) {
    SdlAudio audio(0.2);
    const ClipId clip = audio.loadClip(makeWav(44100, 2, 0.3), AudioKind::Sound);
    const ClipId song = audio.loadClip(makeWav(22050, 1, 6.0), AudioKind::Music);
    ASSERT_NE(clip, 0);
    ASSERT_NE(song, 0);
    const SDL_AudioDeviceID device = openStream();
    ASSERT_NE(device, 0u);
    const VoiceId v = audio.createVoice(), music = audio.createVoice();

    audio.play(v, clip, 0);
    audio.rest();
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING) << "a sound plays: no pause";
    ASSERT_TRUE(waitUntil([&] { return !audio.isPlaying(v); }));
    audio.rest();
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PAUSED);

    audio.play(v, clip, 0.1);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING);
    EXPECT_TRUE(waitUntil([&] { return !audio.isPlaying(v); })) << "the woken stream plays the sound to its end";
    EXPECT_NEAR(audio.position(v), 0.3, 0.001);

    // A paused song does not keep the stream: it closes after a silent rest, and the song goes on
    // from where it was on a new one.
    audio.play(music, song, 2.0);
    SDL_Delay(100);
    audio.pause(music);
    const double pausedAt = audio.position(music);
    audio.rest();
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PAUSED);
    audio.rest();
    EXPECT_NE(openStream(), 0u) << "not closed before the silence has lasted";
    SDL_Delay(250);
    audio.rest();
    EXPECT_EQ(openStream(), 0u) << "closed after a silent rest";
    EXPECT_DOUBLE_EQ(audio.position(music), pausedAt);
    audio.play(music, song, pausedAt);
    EXPECT_NE(openStream(), 0u);
    EXPECT_TRUE(waitUntil([&] { return audio.position(music) > pausedAt + 0.1; })) << "the song goes on";
    EXPECT_LT(audio.position(music), pausedAt + 1.0);
}

TEST_F(SdlAudioTest, LongClipsStreamAsOneMusicWithSeekAndPosition) {
    SdlAudio audio;
    const ClipId song = audio.loadClip(makeWav(44100, 2, 6.0), AudioKind::Music);
    const ClipId other = audio.loadClip(makeWav(22050, 1, 7.0), AudioKind::Music);
    ASSERT_NE(song, 0);
    ASSERT_NE(other, 0);
    EXPECT_NEAR(audio.clipLength(song), 6.0, 0.01);
    const VoiceId a = audio.createVoice(), b = audio.createVoice();

    audio.play(a, song, 2.0);
    EXPECT_TRUE(waitUntil([&] { return audio.position(a) > 2.05; }));
    EXPECT_LT(audio.position(a), 3.0);
    audio.setPosition(a, 4.0);
    EXPECT_NEAR(audio.position(a), 4.0, 0.1);

    audio.setSuspended(true);
    const double suspended = audio.position(a);
    SDL_Delay(100);
    EXPECT_NEAR(audio.position(a), suspended, 0.03) << "no sound moves in the background";
    audio.setSuspended(false);
    EXPECT_TRUE(audio.isPlaying(a));

    audio.play(b, other, 0);
    EXPECT_TRUE(audio.isPlaying(b));
    EXPECT_FALSE(audio.isPlaying(a)) << "only one music plays at a time";

    audio.play(a, song, 5.9);
    EXPECT_FALSE(audio.isPlaying(b));
    EXPECT_TRUE(waitUntil([&] { return !audio.isPlaying(a); }));
    EXPECT_NEAR(audio.position(a), 6.0, 0.01);
}

TEST(SdlAudioLatency, EachDriverAddsWhatItKeepsAfterTheMixer) {
    const struct {
        const char* driver;
        int frames, rate;
        double seconds;
    } cases[] = {
        {"dummy", 1024, 44100, 0},  // nothing plays: heard as handed over, as in the headless runs
        {"disk", 4096, 44100, 0},
        {"alsa", 1024, 44100, 1024.0 / 44100},  // one buffer queued before the one that sounds
        {"pipewire", 2048, 48000, 2048.0 / 48000},
        {"alsa", 1024, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SdlAudio::outputLatency(c.driver, c.frames, c.rate), c.seconds, 1e-9) << c.driver << " " << c.frames;
    const double pulse = SdlAudio::outputLatency("pulseaudio", 1024, 44100);
    EXPECT_GT(pulse, 0);
    EXPECT_LT(pulse, 1024.0 / 44100) << "the server plays SDL's buffer as it arrives: only its sink adds";
}

// The position is what is heard: the mixer's less the latency, from where the play started; a
// pause keeps what the mixer handed over (it still sounds), and Play goes on from there.
TEST_F(SdlAudioTest, ThePositionIsWhatIsHeardAfterTheOutputLatency) {
    {
        SdlAudio plain;
        ASSERT_NE(plain.loadClip(makeWav(44100, 2, 0.2), AudioKind::Sound), 0);
        EXPECT_EQ(plain.outputLatency(), 0) << "SDL's dummy driver keeps every test's times";
    }
    constexpr double kLatency = 0.5;
    SdlAudio audio(3, kLatency);
    const ClipId song = audio.loadClip(makeWav(44100, 2, 6.0), AudioKind::Music);
    ASSERT_NE(song, 0);
    EXPECT_EQ(audio.outputLatency(), kLatency);
    const VoiceId v = audio.createVoice();

    audio.play(v, song, 2.0);
    SDL_Delay(150);
    EXPECT_EQ(audio.position(v), 2.0) << "nothing of it is heard yet";
    ASSERT_TRUE(waitUntil([&] { return audio.position(v) > 2.1; }));
    const double heard = audio.position(v);
    audio.pause(v);
    const double paused = audio.position(v);
    EXPECT_NEAR(paused - heard, kLatency, 0.02) << "paused where the mixer stopped handing it over";
    EXPECT_GT(paused, 2.6);

    audio.play(v, song, paused);
    EXPECT_NEAR(audio.position(v), paused, 1.0 / SdlAudio::kRate) << "going on from the pause, heard from there";
    audio.setPosition(v, 4.0);
    EXPECT_EQ(audio.position(v), 4.0) << "a seek is heard from its place, not before it";
    SDL_Delay(150);
    EXPECT_EQ(audio.position(v), 4.0);
    ASSERT_TRUE(waitUntil([&] { return audio.position(v) > 4.05; }));
    EXPECT_LT(audio.position(v), 4.0 + 0.3);
    audio.stop(v);
    EXPECT_EQ(audio.position(v), 0);
}

// What the mixer hands to the sound card: the app's own OGG clips, decoded whole (a click) or as
// they play (a song, with seek), sounds that overlap added together, and silence once they end.
TEST_F(SdlAudioTest, OggClipsAreHeardWholeOrStreamedAndOverlappingSoundsAdd) {
    FolderAssetSource assets(CANTALUZ_TEST_ASSETS);
    const std::optional<Bytes> clickFile = assets.read("Audios/Click2.ogg");
    const std::optional<Bytes> songFile = assets.read("KaraokeSongs/Karaoke1_1.ogg");
    ASSERT_TRUE(clickFile && songFile);
    SdlAudio audio;
    std::mutex lock;
    float peak = 0;
    audio.setMixObserver([&](const float* samples, int frames) {
        std::lock_guard<std::mutex> g(lock);
        for (int i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(samples[i]));
    });
    const auto listen = [&](double seconds) {  // the loudest sample over that time
        {
            std::lock_guard<std::mutex> g(lock);
            peak = 0;
        }
        SDL_Delay(Uint32(seconds * 1000));
        std::lock_guard<std::mutex> g(lock);
        return peak;
    };

    const ClipId click = audio.loadClip(*clickFile, AudioKind::Sound);
    ASSERT_NE(click, 0);
    EXPECT_NEAR(audio.clipLength(click), audioLengthSeconds(*clickFile).value_or(-1), 0.001);
    const VoiceId a = audio.createVoice(), b = audio.createVoice();
    listen(0);
    audio.play(a, click, 0);
    ASSERT_TRUE(waitUntil([&] { return !audio.isPlaying(a); }));
    {
        std::lock_guard<std::mutex> g(lock);
        EXPECT_GT(peak, 0.05f) << "the click is heard";
    }
    EXPECT_EQ(listen(0.1), 0.0f) << "then silence";

    // Two voices of a steady quarter-level tone: the card gets half a level.
    Bytes tone = makeWav(44100, 1, 0.5);
    for (size_t i = tone.size() - 44100; i < tone.size(); i += 2) tone[i] = 0x00, tone[i + 1] = 0x20;
    const ClipId steady = audio.loadClip(tone, AudioKind::Sound);
    ASSERT_NE(steady, 0);
    audio.play(a, steady, 0);
    audio.play(b, steady, 0);
    EXPECT_NEAR(listen(0.15), 0.5f, 0.01f);

    const ClipId song = audio.loadClip(*songFile, AudioKind::Music);
    ASSERT_NE(song, 0);
    const double length = audio.clipLength(song);
    EXPECT_NEAR(length, audioLengthSeconds(*songFile).value_or(-1), 0.01);
    ASSERT_GT(length, 5.0) << "a song is long enough to play as music";
    audio.play(a, song, 1.0);
    audio.setPosition(a, length / 2);
    EXPECT_NEAR(audio.position(a), length / 2, 0.05);
    EXPECT_TRUE(waitUntil([&] { return audio.position(a) > length / 2 + 0.1; }));
    EXPECT_GT(listen(0.2), 0.05f) << "the song is heard from the middle";
    audio.play(a, song, length - 0.3);
    EXPECT_TRUE(waitUntil([&] { return !audio.isPlaying(a); }));
    EXPECT_NEAR(audio.position(a), length, 0.001) << "a song that ends rests at its length";
    EXPECT_EQ(listen(0.1), 0.0f);

    Bytes broken = *songFile;
    broken.resize(200);
    EXPECT_EQ(audio.loadClip(broken, AudioKind::Music), 0) << "the start of an OGG is no clip";
    broken = Bytes{'O', 'g', 'g', 'S'};
    broken.resize(5000, 0x42);
    EXPECT_EQ(audio.loadClip(broken, AudioKind::Sound), 0);
}
