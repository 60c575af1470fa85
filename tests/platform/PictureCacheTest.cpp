// The picture cache: what a picture holds, the size it is kept at, and which file it is made from.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "RendererTestSupport.h"
#include "platform/PictureCache.h"

namespace cz {
namespace {

// Opaque and solid are judged apart: a picture of one translucent colour is solid without being
// opaque, and a gradient the other way round.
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
        // With the file's density and the scale both at full density the picture keeps its 8 x 8
        // pixels, so no scaling can blend the single translucent pixel into its neighbours.
        const DecodedPicture d = decodePictureForScale(test::makePicture(8, 8, c.rgba), kPictureDensity, kPictureDensity);
        ASSERT_NE(d.surface, nullptr);
        EXPECT_EQ(d.look.opaque, c.opaque);
        EXPECT_EQ(d.look.solid, c.solid);
        // The colour is held as ARGB while the test pictures are written as RGBA: 0x336699FF
        // becomes 0xFF336699.
        if (c.solid && c.opaque) EXPECT_EQ(d.look.colour, 0xFF336699u);
        // The decoded surface belongs to the caller.
        SDL_FreeSurface(d.surface);
    }
}

/// A 24 x 16 panel: a border of 4 pixels that fades out, round a middle of one colour (RGBA).
Uint32 panelPixel(int x, int y, Uint32 middle) {
    // The distance to the nearest side, 0 on the outermost ring. The border's alpha is therefore
    // 0, 60, 120 and 180 going inwards, and the middle covers x 4..19 and y 4..11.
    const int edge = std::min({x, y, 23 - x, 15 - y});
    return edge < 4 ? 0xFFFFFF00u | Uint32(edge * 60) : middle;
}

// Each expected rectangle holds the centre pixel (12, 8). In the gradient every column is equally
// large and plain, and column 12 is the one found. With the dot at (6, 9) the rectangle gives up
// columns 4 to 6 and keeps all 8 rows: 13 x 8 = 104 pixels, against 16 x 5 = 80 for the rows above
// the dot.
TEST(PictureCache, APicturesPlainMiddleIsFoundAndPartsInsideItAreOneColour) {
    struct Case {
        const char* what;
        Uint32 (*rgba)(int, int);
        SDL_Rect plain;  // what examining finds
    } cases[] = {
        {"a panel", [](int x, int y) { return panelPixel(x, y, 0xFFFFFFEBu); }, {4, 4, 16, 8}},
        {"a panel with a dot off the middle",
         [](int x, int y) { return x == 6 && y == 9 ? 0x000000FFu : panelPixel(x, y, 0x336699FFu); },
         {7, 4, 13, 8}},
        {"a gradient", [](int x, int) { return 0xFF0000FFu | Uint32(x) << 16; }, {12, 0, 1, 16}},
        {"one colour", [](int, int) { return 0x33669980u; }, {0, 0, 24, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedPicture d = decodePictureForScale(test::makePicture(24, 16, c.rgba), kPictureDensity, kPictureDensity);
        ASSERT_NE(d.surface, nullptr);
        EXPECT_EQ(d.look.plain.x, c.plain.x);
        EXPECT_EQ(d.look.plain.y, c.plain.y);
        EXPECT_EQ(d.look.plain.w, c.plain.w);
        EXPECT_EQ(d.look.plain.h, c.plain.h);
        Uint32 argb = 0;
        EXPECT_TRUE(d.look.solidWithin(c.plain, argb));
        const Uint32 rgba = c.rgba(c.plain.x, c.plain.y);
        // Moves alpha from the lowest byte to the highest, RGBA to ARGB.
        EXPECT_EQ(argb, rgba >> 8 | rgba << 24);
        // One pixel to the left, then one row too many. A single pixel is of one colour by itself,
        // so the refusal shows that the answer depends on lying inside the plain rectangle. When
        // that rectangle is the whole picture there is nothing outside it to ask about, and both
        // are skipped.
        for (const SDL_Rect& out :
             {SDL_Rect{c.plain.x - 1, c.plain.y, 1, 1}, SDL_Rect{c.plain.x, c.plain.y, c.plain.w, c.plain.h + 1}})
            if (c.plain.w < 24)
                EXPECT_FALSE(d.look.solidWithin(out, argb)) << out.x << "," << out.y << " " << out.w << "x" << out.h;
        SDL_FreeSurface(d.surface);
    }
}

TEST(PictureCache, APlainPartDrawnAsAFillHasThePixelsOfItsCopy) {
    // Over a background of every alpha and colour, the part copied (stretched, 1:1, or over the
    // surface's edge, which SDL copies through a picture of its own), against its fill.
    constexpr int kW = 96, kH = 64;
    // The plain middle covers x 4..19 and y 4..11, so a source starting at x 2 takes in the border
    // and has no fill. A fully transparent part does have one, with alpha 0. The destination at
    // (-5, -4) of 110 x 80 overhangs all four sides of the 96 x 64 surface.
    struct Case {
        const char* what;
        Uint32 middle;  // RGBA
        SDL_Color tint;
        SDL_Rect src, dst;
        bool fills;  // whether there is a fill for it
    } cases[] = {
        {"opaque, stretched", 0xFFFFFFFFu, {255, 255, 255, 255}, {6, 5, 10, 4}, {3, 2, 80, 50}, true},
        {"opaque, tinted", 0xFFFFFFFFu, {58, 38, 78, 255}, {6, 5, 10, 4}, {3, 2, 80, 50}, true},
        {"opaque at alpha 150, over the edges", 0x3A264EFFu, {58, 38, 78, 150}, {4, 4, 16, 8}, {-5, -4, 110, 80}, true},
        {"translucent, tinted", 0xFFFFFFEBu, {236, 229, 244, 255}, {4, 4, 16, 8}, {10, 7, 60, 40}, true},
        {"translucent at alpha 235, 1:1", 0xFFFFFFEBu, {255, 255, 255, 235}, {4, 4, 16, 8}, {10, 7, 16, 8}, true},
        {"translucent untinted, 1:1", 0x80C0FF80u, {255, 255, 255, 255}, {4, 4, 16, 8}, {10, 7, 16, 8}, false},
        {"translucent untinted, stretched", 0x80C0FF80u, {255, 255, 255, 255}, {4, 4, 16, 8}, {10, 7, 50, 30}, false},
        {"transparent", 0xFFFFFF00u, {255, 255, 255, 255}, {4, 4, 16, 8}, {10, 7, 50, 30}, true},
        {"across the border", 0xFFFFFFFFu, {255, 255, 255, 255}, {2, 4, 16, 8}, {10, 7, 50, 30}, false},
    };
    // Alpha runs from 0 to 252 across and red from 0 to 252 down, so blending meets many different
    // values below it. Rows are stepped by the pitch, which SDL gives in bytes, hence the division
    // by 4.
    auto background = [](SDL_Surface* s) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                static_cast<Uint32*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)] = Uint32(x * 255 / kW) << 24 |
                                                                                                Uint32(y * 4) << 16 |
                                                                                                Uint32((x * 7) & 0xFF) << 8 |
                                                                                                Uint32(x + y);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedPicture d =
            decodePictureForScale(test::makePicture(24, 16, [&](int x, int y) { return panelPixel(x, y, c.middle); }),
                                  kPictureDensity, kPictureDensity);
        ASSERT_NE(d.surface, nullptr);
        const std::optional<PlainFill> fill = plainFill(d.look, c.src, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
        // Has to match before anything is drawn: the cases without a fill have nothing to compare
        // and stop here.
        ASSERT_EQ(fill.has_value(), c.fills);
        if (!fill) {
            SDL_FreeSurface(d.surface);
            continue;
        }
        SDL_Surface* copied = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* filled = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        // Both surfaces start with the same pixels, so a difference at the end can come from the
        // drawing alone.
        background(copied);
        background(filled);
        SDL_Renderer* copier = SDL_CreateSoftwareRenderer(copied);
        SDL_Renderer* filler = SDL_CreateSoftwareRenderer(filled);
        SDL_Texture* t = SDL_CreateTextureFromSurface(copier, d.surface);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // as the cache makes its pictures
        SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(t, c.tint.a);
        const SDL_FRect dst{float(c.dst.x), float(c.dst.y), float(c.dst.w), float(c.dst.h)};
        SDL_RenderCopyF(copier, t, &c.src, &dst);
        // SDL queues render commands; presenting carries them out, and until then the surface's
        // pixels may not show the copy.
        SDL_RenderPresent(copier);
        // A fill with alpha 0 means that nothing needs drawing. The untouched background is then
        // compared with the copy of the transparent part.
        if (fill->a != 0) {
            // An opaque fill replaces the pixels outright; any other is blended over the
            // background as the copy is.
            SDL_SetRenderDrawBlendMode(filler, fill->a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(filler, fill->r, fill->g, fill->b, fill->a);
            SDL_RenderFillRectF(filler, &dst);
        }
        SDL_RenderPresent(filler);
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t at = size_t(y) * size_t(copied->pitch / 4) + size_t(x);
                const Uint32 a = static_cast<Uint32*>(copied->pixels)[at], b = static_cast<Uint32*>(filled->pixels)[at];
                // (Alpha only where the copy blends: an opaque part copied 1:1 keeps the alpha below.)
                const Uint32 mask = fill->a == 255 ? 0x00FFFFFFu : 0xFFFFFFFFu;
                // Counts every differing pixel but prints the first alone, so a wrong blend
                // doesn't flood the output.
                if ((a & mask) != (b & mask) && differ++ == 0)
                    ADD_FAILURE() << x << "," << y << ": " << std::hex << a << " copied, " << b << " filled";
            }
        EXPECT_EQ(differ, 0);
        // The texture goes before the renderer that made it, and the renderers before the surfaces
        // they draw on.
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(copier);
        SDL_DestroyRenderer(filler);
        SDL_FreeSurface(copied);
        SDL_FreeSurface(filled);
        SDL_FreeSurface(d.surface);
    }
}

TEST(PictureCache, PicturesAreKeptAtTheSizeTheyAreDrawnAt) {
    // The kept size is the file's size times viewScale / density, never above the file's own: 64 *
    // 1 / 2 = 32, while 64 * 3 / 2 = 96 stays at 64. srcScale is kept pixels per full-density
    // pixel: the half-density file of 32 would be 64 wide at full density, so 32 / 64 = 0.5.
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
        // The width and height are changed in place, so the case's own values are copied first.
        const float s = keptPictureSize(w, h, c.density, c.viewScale);
        // A keptW of 0 marks the tiny case: 3 * 0.3125 / 2 is about 0.47, which must not end up as
        // no width at all.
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
        // The inner block ends the cache's life before its renderer is destroyed below.
        PictureCache cache(sdl);
        // The full file is red and the half one green, so the colour found later tells which file
        // was decoded.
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
            {"a cut file: the full one",
             [&] {
                 Bytes b = half;
                 b.resize(b.size() / 2);
                 return b;
             }(),
             0xFFFF0000u},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::vector<float> asked;
            // Gives the full file just for scales of full density and up, so a red result at view
            // scale 1 takes a second request after the first file failed. The scales asked for are
            // noted in order.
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
            // The fallback is reduced too: the full file's 40 pixels are kept as 20 for this view,
            // the same as the half file's own width.
            EXPECT_FLOAT_EQ(cache.srcScale(id), 0.5f);

            asked.clear();
            cache.remake(2);  // the window grew: the full-density file, the same id
            // Checked before ready is called, which shows that remake itself reads the file, once,
            // at the new scale.
            EXPECT_EQ(asked, std::vector<float>{2});
            t = cache.ready(id, 2);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->look.colour, 0xFFFF0000u);
            EXPECT_FLOAT_EQ(cache.srcScale(id), 1);
            // Freed inside the loop, while the list and the case that the reader refers to still
            // exist.
            cache.free(id);
            EXPECT_FALSE(cache.has(id));
        }
        // Starting from 7 shows that a failed add resets the size instead of leaving it as it was.
        int w = 7, h = 7;
        EXPECT_EQ(cache.addPicture([](float) { return std::optional<PictureFile>(); }, 1, w, h), 0) << "no file";
        EXPECT_EQ(w, 0);
        // The id and size are given out although the data is cut, so the failure first shows when
        // the picture is asked for. This reader returns the same cut file at any scale, so there
        // is nothing to fall back to.
        const TextureId cut = cache.addPicture([&](float) { return PictureFile{broken, kPictureDensity}; }, 2, w, h);
        ASSERT_NE(cut, 0) << "it starts like a picture";
        EXPECT_EQ(cache.ready(cut, 2), nullptr) << "left empty once it fails to decode";
        // Asking again gives the same answer: the failure lasts.
        EXPECT_EQ(cache.ready(cut, 2), nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace cz
