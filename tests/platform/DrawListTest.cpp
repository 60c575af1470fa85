// The frame's draw list: world (design pixels, y up) to target pixels, and the clips in force.

#include <gtest/gtest.h>

#include <tuple>

#include "platform/DrawList.h"

namespace cz {
namespace {

// The scale comes from the width alone, so the height passed should keep the design's proportions:
// 512 x 384 gives half scale.
ViewLayout viewOf(int w, int h) {
    ViewLayout l;
    l.outputW = l.targetW = w;
    l.outputH = l.targetH = h;
    l.scale = float(w) / kDesignWidth;
    return l;
}

TEST(DrawList, PlacesPicturesInTargetPixelsYDownSnappedMirroredAndTurned) {
    // Expected positions have y turned over: the first square spans world y 0 to 100, so its top
    // lies at 768 - 100 = 668. The second has its sides at x 5 and 15.5; the right one rounds to
    // 16, which makes the width 11.
    struct Case {
        const char* what;
        Vec2 centre, size;
        float rotation;
        float x, y, w, h;
        SDL_RendererFlip flip;
        double angle;
    } cases[] = {
        {"a square at the bottom-left", {50, 50}, {100, 100}, 0, 0, 668, 100, 100, SDL_FLIP_NONE, 0},
        {"edges on half pixels snap outwards alike", {10.25f, 758}, {10.5f, 10}, 0, 5, 5, 11, 10, SDL_FLIP_NONE, 0},
        {"mirrored", {512, 384}, {-200, 100}, 0, 412, 334, 200, 100, SDL_FLIP_HORIZONTAL, 0},
        {"turned: not snapped, clockwise on screen", {100.3f, 100}, {20, 20}, 30, 90.3f, 658, 20, 20, SDL_FLIP_NONE, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.begin(viewOf(1024, 768), {1, 1, 1, 1});
        list.addTexture(7, 2, {0, 0, 16, 8}, c.centre, c.size, c.rotation, {1, 0.5f, 0, 1});
        // Command 0 is the clear that begin records, so the picture is command 1.
        ASSERT_EQ(list.commands().size(), 2u);
        const DrawCommand& d = list.commands()[1];
        EXPECT_EQ(d.texture, 7);
        EXPECT_EQ(d.srcW, 32) << "source in texture pixels";
        EXPECT_NEAR(d.x, c.x, 0.01);
        EXPECT_NEAR(d.y, c.y, 0.01);
        EXPECT_NEAR(d.w, c.w, 0.01);
        EXPECT_NEAR(d.h, c.h, 0.01);
        EXPECT_EQ(d.flip, c.flip);
        EXPECT_EQ(d.angle, c.angle);
        // 0.5 * 255 = 127.5, rounded up.
        EXPECT_EQ(d.g, 128);
    }
    // Two halves of a sliced picture meet with no gap at any scale.
    DrawList list;
    list.begin(viewOf(777, 583), {1, 1, 1, 1});
    list.addTexture(1, 1, {0, 0, 1, 1}, {100.5f, 300}, {33.3f, 10}, 0, {1, 1, 1, 1});
    list.addTexture(1, 1, {0, 0, 1, 1}, {100.5f + 33.3f, 300}, {33.3f, 10}, 0, {1, 1, 1, 1});
    const DrawCommand &left = list.commands()[1], &right = list.commands()[2];
    // Both pictures have an edge at world x 117.15, about 88.9 at this scale, which must snap to
    // 89 from either side. The comparison is exact because one pixel of difference would be a gap
    // or an overlap.
    EXPECT_EQ(left.x + left.w, right.x);
}

TEST(DrawList, ClipsNestAsIntersectionsAndAnEmptyOneDrawsNothing) {
    DrawList list;
    list.begin(viewOf(512, 384), {0, 0, 0, 1});  // half the design size
    list.addFill({0, 0, 10, 10}, {1, 0, 0, 1});
    list.pushClip({100, 100, 400, 400});
    list.pushClip({300, 0, 400, 300});  // cut to x 300..500, y 100..300
    // Recorded although it lies outside the clip in force: commands are left out when the clip is
    // empty, not when they miss it.
    list.addFill({0, 0, 10, 10}, {1, 0, 0, 1});
    list.pushClip({0, 0, 50, 50});  // meets nothing: what it holds is left out
    EXPECT_TRUE(list.clippedAway());
    list.addFill({0, 0, 10, 10}, {1, 0, 0, 1});
    list.addTexture(1, 1, {0, 0, 1, 1}, {10, 10}, {5, 5}, 0, {1, 1, 1, 1});
    list.popClip();
    list.popClip();
    list.popClip();
    list.popClip();  // one more than pushed: ignored
    using K = DrawCommand::Kind;
    std::vector<K> kinds;
    for (const DrawCommand& c : list.commands()) kinds.push_back(c.kind);
    // A pop records the clip it returns to, so the three real pops give Clip, Clip and NoClip, and
    // the fourth adds nothing.
    EXPECT_EQ(kinds, (std::vector<K>{K::Clear, K::Fill, K::Clip, K::Clip, K::Fill, K::Clip, K::Clip, K::Clip, K::NoClip}));
    const DrawCommand& inner = list.commands()[3];
    // At half scale x 300..500 becomes 150..250, and the top edge at world y 300 becomes (768 -
    // 300) / 2 = 234.
    EXPECT_EQ((std::tuple{inner.srcX, inner.srcY, inner.srcW, inner.srcH}), (std::tuple{150, 234, 100, 100}));

    const std::vector<SDL_Rect>& clips = list.activeClips();
    // The list runs parallel to the commands; a width of -1 stands for no clip.
    EXPECT_EQ(clips[1].w, -1) << "none before the first clip";
    EXPECT_EQ(clips[4].x, 150);
    EXPECT_EQ(list.clipBefore(4).x, 150);
    EXPECT_EQ(list.clipBefore(9).w, -1) << "none after the last pop";
}

}  // namespace
}  // namespace cz
