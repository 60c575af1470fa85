// The picture cache: what a picture holds, the size it is kept at, and which file it is made from.

#include <gtest/gtest.h>

#include <vector>

#include "RendererTestSupport.h"
#include "platform/PictureCache.h"

namespace cz {
namespace {

TEST(PictureCache, APictureIsExaminedOnceForTransparencyAndOneColour) {
    struct Case {
        const char* what;
        Uint32 (*rgba)(int, int);
        bool opaque, solid;
    } cases[] = {
        {"opaque gradient", [](int x, int) { return 0xFF0000FFu | Uint32(x) << 16; }, true, false},
        {"one translucent pixel", [](int x, int y) { return x == 3 && y == 5 ? 0xFF000080u : 0xFF0000FFu; }, false, false},
        {"one colour", [](int, int) { return 0x336699FFu; }, true, true},
        {"one translucent colour", [](int, int) { return 0x33669980u; }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedPicture d = decodePictureForScale(test::makePicture(8, 8, c.rgba), kPictureDensity, kPictureDensity);
        ASSERT_NE(d.surface, nullptr);
        EXPECT_EQ(d.look.opaque, c.opaque);
        EXPECT_EQ(d.look.solid, c.solid);
        if (c.solid && c.opaque) EXPECT_EQ(d.look.colour, 0xFF336699u);
        SDL_FreeSurface(d.surface);
    }
}

TEST(PictureCache, PicturesAreKeptAtTheSizeTheyAreDrawnAt) {
    struct Case {
        int w, h;
        float density, viewScale;
        int keptW, keptH;
        float srcScale;
    } cases[] = {
        {64, 32, 2, 1, 32, 16, 0.5f},     // full density in a view at the design size: halved once
        {64, 32, 2, 2, 64, 32, 1},        // drawn 1:1
        {64, 32, 2, 3, 64, 32, 1},        // never scaled up
        {32, 16, 1, 2, 32, 16, 0.5f},     // a half-density file, scaled up when drawn
        {3, 3, 2, 0.3125f, 0, 0, 0},      // tiny: at least one pixel
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        const float s = keptPictureSize(w, h, c.density, c.viewScale);
        if (c.keptW == 0) {
            EXPECT_GE(w, 1);
            continue;
        }
        EXPECT_EQ(w, c.keptW) << c.w << " at " << c.viewScale;
        EXPECT_EQ(h, c.keptH);
        EXPECT_FLOAT_EQ(s, c.srcScale);
    }
}

TEST(PictureCache, ReadsTheFileForTheViewsScaleFallsBackToTheFullOneAndMakesThemAgainForANewScale) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        PictureCache cache(sdl);
        const Bytes full = test::makePicture(40, 20, [](int, int) { return 0xFF0000FFu; });
        const Bytes half = test::makePicture(20, 10, [](int, int) { return 0x00FF00FFu; });
        Bytes broken = full;
        broken.resize(broken.size() / 2);  // a header that promises a picture, and half its data
        struct Case {
            const char* what;
            Bytes atHalf;    // the file read for a view at scale 1 (half density)
            Uint32 colour;   // ARGB of its one colour
        } cases[] = {
            {"the half-density file", half, 0xFF00FF00u},
            {"not a picture: the full one", Bytes{'x', 'y'}, 0xFFFF0000u},
            {"a cut file: the full one", [&] { Bytes b = half; b.resize(b.size() / 2); return b; }(), 0xFFFF0000u},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::vector<float> asked;
            PictureReader read = [&asked, &c, full](float scale) -> std::optional<PictureFile> {
                asked.push_back(scale);
                if (scale < kPictureDensity) return PictureFile{c.atHalf, 1};
                return PictureFile{full, kPictureDensity};
            };
            int w = 0, h = 0;
            const TextureId id = cache.addPicture(read, 1, w, h);
            ASSERT_NE(id, 0);
            EXPECT_EQ(w, 40) << "its size at the full density";
            EXPECT_EQ(h, 20);
            CachedTexture* t = cache.ready(id, 1);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->look.solid);
            EXPECT_EQ(t->look.colour, c.colour);
            EXPECT_FLOAT_EQ(cache.srcScale(id), 0.5f);

            asked.clear();
            cache.remake(2);  // the window grew: the full-density file, the same id
            EXPECT_EQ(asked, std::vector<float>{2});
            t = cache.ready(id, 2);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->look.colour, 0xFFFF0000u);
            EXPECT_FLOAT_EQ(cache.srcScale(id), 1);
            cache.free(id);
            EXPECT_FALSE(cache.has(id));
        }
        int w = 7, h = 7;
        EXPECT_EQ(cache.addPicture([](float) { return std::optional<PictureFile>(); }, 1, w, h), 0) << "no file";
        EXPECT_EQ(w, 0);
        const TextureId cut = cache.addPicture([&](float) { return PictureFile{broken, kPictureDensity}; }, 2, w, h);
        ASSERT_NE(cut, 0) << "it starts like a picture";
        EXPECT_EQ(cache.ready(cut, 2), nullptr) << "left empty once it fails to decode";
        EXPECT_EQ(cache.ready(cut, 2), nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace cz
