// The software renderer's shortcuts (the still layer, the changed regions, unchanged frames not
// drawn, the stretched copies kept) against drawing every frame whole: six hundred random frames
// of a random scene, each drawn by both, every pixel of the window compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "RendererTestSupport.h"

namespace cz {
namespace {

using test::SurfaceRenderer;

/// One thing the scene draws.
struct Item {
    enum Kind { Fill, Picture, Text } kind = Fill;
    int picture = 0;  // which of the scene's pictures
    Rect src{0, 0, 32, 32};  // the part of it drawn (in the pixels of its 64 x 64 file)
    Vec2 centre{0, 0}, size{10, 10};
    float rotation = 0;
    Color tint{1, 1, 1, 1};
    bool clipped = false;  // inside the scene's clip
    bool visible = true;
};

struct Scene {
    Color clear{0.9f, 0.9f, 1, 1};
    Rect clip{100, 100, 600, 400};
    std::vector<Item> items;
};

/// Draws the scene's frame into `r`; `pictures` and `text` are the same textures made by each.
void drawScene(SdlRenderer& r, const Scene& s, const std::vector<TextureId>& pictures, const TextTexture& text) {
    r.beginFrame(s.clear);
    bool inClip = false;
    for (const Item& item : s.items) {
        if (!item.visible) continue;
        if (item.clipped != inClip) {
            if (item.clipped) r.pushClip(s.clip);
            else r.popClip();
            inClip = item.clipped;
        }
        switch (item.kind) {
            case Item::Fill: r.fillRect({item.centre.x, item.centre.y, item.size.x, item.size.y}, item.tint); break;
            case Item::Picture:
                r.drawTexture(pictures[size_t(item.picture)], item.src, item.centre, item.size, item.rotation, item.tint);
                break;
            case Item::Text:
                r.drawTexture(text.id, {0, 0, text.size.x, text.size.y}, item.centre, text.size, item.rotation, item.tint);
                break;
        }
    }
    if (inClip) r.popClip();
    r.endFrame();
}

TEST(RendererDifferential, CachedFramesEqualFramesDrawnWholePixelForPixel) {
    // A window wider than the view: the letterbox bars are compared too.
    constexpr int kW = 360, kH = 240;
    SurfaceRenderer cached(kW, kH), whole(kW, kH);
    whole->drawWholeFrames(true);
    whole->keepStretchedCopies(false);  // every stretched copy stretched again
    // Pictures at the full density (2 pixels a design pixel) of each kind the renderer treats
    // apart: opaque, translucent, one solid colour, a gradient that shows any resampling, and
    // panels whose plain middle (opaque, translucent) is drawn as a fill.
    const std::vector<Bytes> files = {
        test::makePicture(64, 64, [](int x, int y) { return Uint32(x * 4) << 24 | Uint32(y * 4) << 16 | 0x80FFu; }),
        test::makePicture(64, 64, [](int x, int y) { return 0xFF000000u | Uint32((x ^ y) * 4) << 8 | Uint32(x * 3); }),
        test::makePicture(64, 64, [](int, int) { return 0xFFFFFFFFu; }),
        test::makePicture(64, 64, [](int x, int) { return 0x20A04000u | Uint32(x * 4); }),
        test::makePicture(64, 64,
                          [](int x, int y) {
                              return std::min({x, y, 63 - x, 63 - y}) < 16 ? Uint32(x * 4) << 8 | 0xFF0000FFu : 0xFFFFFFFFu;
                          }),
        test::makePicture(64, 64,
                          [](int x, int y) {
                              return std::min({x, y, 63 - x, 63 - y}) < 16 ? Uint32(y * 4) << 16 | 0x80u : 0x3A264E96u;
                          }),
    };
    std::vector<TextureId> pictures[2];
    TextTexture texts[2];
    int i = 0;
    for (SurfaceRenderer* r : {&cached, &whole}) {
        for (const Bytes& f : files) {
            int w = 0, h = 0;
            pictures[i].push_back((*r)->loadTexture(f, w, h));
        }
        texts[i] = (*r)->renderText("Había una vez", {28, true});
        ++i;
    }
    ASSERT_EQ(pictures[0], pictures[1]);
    ASSERT_EQ(texts[0].id, texts[1].id);

    std::mt19937 random(20270103);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    auto randomItem = [&] {
        Item item;
        item.kind = Item::Kind(std::uniform_int_distribution<int>(0, 2)(random));
        item.picture = std::uniform_int_distribution<int>(0, int(files.size()) - 1)(random);
        item.centre = {uniform(-50, 1074), uniform(-50, 818)};
        item.size = {uniform(4, 240) * (chance(0.1) ? -1 : 1), uniform(4, 180)};
        if (item.kind == Item::Picture && chance(0.5)) item.size = {32, 32};  // drawn at its own size
        // A panel's middle (as a sliced sprite draws it), or a part across its plain edge.
        if (item.kind == Item::Picture && chance(0.4)) item.src = chance(0.7) ? Rect{24, 24, 16, 16} : Rect{8, 24, 16, 12};
        item.rotation = chance(0.15) ? uniform(-40, 40) : 0;
        item.tint = {uniform(0, 1), uniform(0, 1), uniform(0, 1), chance(0.6) ? 1 : uniform(0.1f, 1)};
        item.clipped = chance(0.3);
        return item;
    };
    Scene scene;
    // A background over the whole view first, as every screen has, then the rest.
    Item background;
    background.kind = Item::Fill;
    background.centre = {0, 0};  // a fill's corner
    background.size = {1024, 768};
    scene.items.push_back(background);
    for (int k = 0; k < 24; ++k) scene.items.push_back(randomItem());

    for (int frame = 0; frame < 600; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // The scene's first items are its still part (a screen's tiles and frames), which the
        // layer grows over: it changes only now and then, in small places; its last items move
        // most frames; and now and then something changes everything.
        const int count = int(scene.items.size());
        auto pick = [&](int from, int to) -> Item& {
            return scene.items[size_t(std::uniform_int_distribution<int>(std::min(from, to), to)(random))];
        };
        Item& mover = pick(count - 4, count - 1);
        Item& still = pick(1, count - 5);
        const double roll = uniform(0, 1);
        if (roll < 0.2) {
            // unchanged
        } else if (roll < 0.75) {  // a thing moves a little, as an animation does
            mover.centre.x += uniform(-12, 12);
            mover.centre.y += uniform(-12, 12);
        } else if (roll < 0.8) {
            mover.tint.a = chance(0.5) ? 1 : uniform(0.1f, 1);
        } else if (roll < 0.82) {  // the still part changes in one place (a tile pops in)
            still.centre.x += uniform(-6, 6);
            still.size.y += uniform(-6, 6);
        } else if (roll < 0.83) {
            still.tint = {uniform(0, 1), uniform(0, 1), uniform(0, 1), chance(0.6) ? 1 : uniform(0.1f, 1)};
        } else if (roll < 0.84) {
            pick(1, count - 1).visible ^= true;
        } else if (roll < 0.85) {
            pick(1, count - 1) = randomItem();
        } else if (roll < 0.855) {
            scene.clip = {uniform(0, 500), uniform(0, 400), uniform(0, 500), uniform(0, 400)};
        } else if (roll < 0.86) {
            scene.items[0].tint = {uniform(0.5f, 1), uniform(0.5f, 1), uniform(0.5f, 1), 1};
        } else if (roll < 0.87) {  // many things move at once (a list scrolls)
            const float dy = uniform(-30, 30);
            for (size_t k = 1; k < scene.items.size(); k += 2) scene.items[k].centre.y += dy;
        } else if (roll < 0.875) {
            scene.items.push_back(randomItem());
        } else if (roll < 0.88 && count > 8) {
            scene.items.pop_back();
        } else if (roll < 0.885) {
            cached->rest();  // still for a while: the layer goes
        } else if (roll < 0.89) {
            cached->invalidate();
            whole->invalidate();
        }
        drawScene(*cached, scene, pictures[0], texts[0]);
        drawScene(*whole, scene, pictures[1], texts[1]);
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (cached.at(x, y) != whole.at(x, y) && differ++ == 0) firstX = x, firstY = y;
        ASSERT_EQ(differ, 0) << "first at " << firstX << ", " << firstY << ": " << std::hex << cached.at(firstX, firstY)
                             << " drawn cached, " << whole.at(firstX, firstY) << " drawn whole";
    }
}

/// The first pixel where the two windows differ, or "".
std::string firstDifference(const SurfaceRenderer& a, const SurfaceRenderer& b, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a.at(x, y) != b.at(x, y))
                return (testing::Message() << "first at " << x << ", " << y << ": " << std::hex << a.at(x, y) << " against "
                                           << b.at(x, y))
                    .GetString();
    return "";
}

TEST(RendererDifferential, AStretchedCopyKeptOrAnInkedPartFollowsItsSizePartTintAlphaClipAndPicture) {
    // Each step is drawn for three frames (a copy is kept from the second), by a renderer that
    // keeps stretched copies (and copies only the inked part of a picture drawn 1:1) and one that
    // makes every copy as it is asked for.
    constexpr int kW = 512, kH = 384;  // half the design view: pictures at half density
    SurfaceRenderer kept(kW, kH), fresh(kW, kH);
    fresh->drawWholeFrames(true);
    fresh->keepStretchedCopies(false);
    const Bytes gradient = test::makePicture(64, 64, [](int x, int y) {
        return Uint32(x * 4) << 24 | Uint32(y * 4) << 16 | Uint32((x ^ y) * 4) << 8 | 0xC0u;
    });
    const Bytes other = test::makePicture(64, 64, [](int x, int y) { return Uint32(y * 4) << 24 | Uint32(x * 2) << 8 | 0xFFu; });
    // A shadow: translucent black round a plain translucent middle.
    const Bytes shadow = test::makePicture(256, 256, [](int x, int y) {
        return std::min({x, y, 255 - x, 255 - y}) < 32 ? Uint32(x + y) : 0x40u;
    });
    std::vector<TextureId> pictures[2];
    for (int k = 0; k < 2; ++k) {
        SurfaceRenderer& r = k == 0 ? kept : fresh;
        int w = 0, h = 0;
        pictures[k] = {r->loadTexture(gradient, w, h), r->loadTexture(other, w, h), r->loadTexture(shadow, w, h)};
    }
    Scene scene;
    scene.clip = {0, 0, 1024, 768};
    Item background;
    background.size = {1024, 768};
    background.tint = {0.3f, 0.5f, 0.7f, 1};
    Item stretched;
    stretched.kind = Item::Picture;
    stretched.centre = {400, 300};
    stretched.size = {300, 200};
    scene.items = {background, stretched};
    Item& item = scene.items[1];
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"at its own size (only its inked part copied)",
         [&] {
             item.size = {32, 32}, item.src = {0, 0, 64, 64};
         }},
        {"a part past the picture's edge, at its own size",
         [&] {
             item.size = {16, 16}, item.src = {48, 48, 32, 32};
         }},
        {"drawn stretched",
         [&] {
             item.size = {300, 200}, item.src = {0, 0, 32, 32};
         }},
        {"wider", [&] { item.size.x = 340; }},
        {"taller", [&] { item.size.y = 150; }},
        {"another part",
         [&] {
             item.src = {8, 4, 20, 24};
         }},
        {"tinted",
         [&] {
             item.tint = {1, 0.4f, 0.2f, 1};
         }},
        {"translucent", [&] { item.tint.a = 0.5f; }},
        {"cut by a clip",
         [&] {
             item.clipped = true, scene.clip = {300, 250, 150, 90};
         }},
        {"the clip gone", [&] { item.clipped = false; }},
        {"over the view's edge",
         [&] {
             item.centre = {60, 720};
         }},
        {"another picture", [&] { item.picture = 1; }},
        {"the first picture again, at its first size",
         [&] {
             item.picture = 0, item.size = {300, 200}, item.src = {0, 0, 32, 32};
         }},
        {"a shadow's plain middle, untinted",
         [&] {
             item.picture = 2, item.src = {32, 32, 64, 64}, item.tint = {1, 1, 1, 1};
         }},
        {"larger than a tile, over the view's edge",
         [&] {
             item.size = {900, 700}, item.centre = {400, 300};
         }},
        {"cut by a clip again", [&] { item.clipped = true; }},
        {"a shadow's part across its plain edge",
         [&] {
             item.src = {8, 32, 64, 64};
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (int frame = 0; frame < 3; ++frame) {
            kept->invalidate();  // drawn whole: the copies alone make the difference
            drawScene(*kept, scene, pictures[0], {});
            drawScene(*fresh, scene, pictures[1], {});
            ASSERT_EQ(firstDifference(kept, fresh, kW, kH), "") << "frame " << frame;
        }
    }
    // Freed and loaded again: a new picture under a new id, never the old one's copy.
    kept->freeTexture(pictures[0][0]);
    fresh->freeTexture(pictures[1][0]);
    for (int k = 0; k < 2; ++k) {
        int w = 0, h = 0;
        pictures[k][0] = (k == 0 ? kept : fresh)->loadTexture(other, w, h);
    }
    item.picture = 0;
    for (int frame = 0; frame < 3; ++frame) {
        drawScene(*kept, scene, pictures[0], {});
        drawScene(*fresh, scene, pictures[1], {});
        ASSERT_EQ(firstDifference(kept, fresh, kW, kH), "") << "after a new picture, frame " << frame;
    }
}

}  // namespace
}  // namespace cz
