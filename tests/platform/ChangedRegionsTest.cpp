// The changed regions: where two frames' draw lists differ, and when the whole view is drawn instead.

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "platform/ChangedRegions.h"

namespace cz {
namespace {

constexpr int kW = 1024, kH = 768;

/// A frame (at the design size): a background, a tile, something that may move, then `more`.
std::vector<DrawCommand> frameWith(float moverX, const std::function<void(DrawList&)>& more = nullptr) {
    ViewLayout l;
    l.outputW = l.targetW = kW;
    l.outputH = l.targetH = kH;
    DrawList list;
    list.begin(l, {1, 1, 1, 1});
    list.addFill({0, 0, 1024, 768}, {0.5f, 0.5f, 1, 1});
    list.addTexture(1, 1, {0, 0, 64, 64}, {200, 600}, {64, 64}, 0, {1, 1, 1, 1});  // at its own size
    list.addTexture(2, 1, {0, 0, 10, 10}, {moverX, 100}, {40, 40}, 0, {1, 1, 1, 1});
    if (more) more(list);
    return list.commands();
}

std::optional<std::vector<SDL_Rect>> regionsBetween(std::vector<DrawCommand> now, const std::vector<DrawCommand>& before) {
    ViewLayout l;
    l.targetW = kW, l.targetH = kH;
    DrawList list;
    list.begin(l, {});
    list.commands() = std::move(now);
    return changedRegions(list.commands(), list.activeClips(), before, 0, 0, kW, kH);
}

bool covers(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

TEST(ChangedRegions, AMovedPictureRedrawsWhereItWasAndWhereItIs) {
    auto regions = regionsBetween(frameWith(300), frameWith(100));
    ASSERT_TRUE(regions);
    ASSERT_EQ(regions->size(), 2u) << "two places apart";
    EXPECT_TRUE(covers((*regions)[0], {80, 648, 40, 40}) || covers((*regions)[1], {80, 648, 40, 40})) << "old place";
    EXPECT_TRUE(covers((*regions)[0], {280, 648, 40, 40}) || covers((*regions)[1], {280, 648, 40, 40})) << "new place";
    for (const SDL_Rect& r : *regions) EXPECT_LE(r.w, 44) << "no more than the picture and a pixel round it";

    auto same = regionsBetween(frameWith(100), frameWith(100));
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->empty());
    auto near = regionsBetween(frameWith(110), frameWith(100));
    ASSERT_TRUE(near);
    EXPECT_EQ(near->size(), 1u) << "overlapping places are one region";
}

TEST(ChangedRegions, WholeFramesWhereTheClearOrMostOfTheViewChanges) {
    auto cleared = frameWith(100);
    cleared[0].r = 0;
    EXPECT_FALSE(regionsBetween(cleared, frameWith(100))) << "the clear changed";
    auto big = [](float w) { return [w](DrawList& l) { l.addFill({0, 0, w, 768}, {1, 0, 0, 1}); }; };
    EXPECT_FALSE(regionsBetween(frameWith(100, big(700)), frameWith(100, big(600)))) << "most of the view";
}

TEST(ChangedRegions, ACommandMoreOrLessRedrawsWhereItDrawsOrDrew) {
    // A line of text scrolled into a list, or out of it, before the last things drawn.
    auto line = [](float y) { return [y](DrawList& l) { l.addFill({40, y, 300, 20}, {1, 0, 0, 1}); }; };
    auto withLines = [&](std::initializer_list<float> ys) {
        return frameWith(100, [&](DrawList& l) {
            for (float y : ys) line(y)(l);
            l.addTexture(4, 1, {0, 0, 10, 10}, {900, 700}, {40, 40}, 0, {1, 1, 1, 1});  // the same after them
        });
    };
    const SDL_Rect third{39, 768 - 341, 302, 22};  // the line at y 320 in target pixels, a pixel round it
    for (auto [what, now, before] : {std::tuple{"a line more", withLines({200, 260, 320}), withLines({200, 260})},
                                     std::tuple{"a line less", withLines({200, 260}), withLines({200, 260, 320})}}) {
        SCOPED_TRACE(what);
        auto regions = regionsBetween(now, before);
        ASSERT_TRUE(regions);
        ASSERT_EQ(regions->size(), 1u);
        EXPECT_TRUE(covers((*regions)[0], third))
            << (*regions)[0].x << "," << (*regions)[0].y << " " << (*regions)[0].w << "x" << (*regions)[0].h;
        EXPECT_LE((*regions)[0].h, third.h + 2) << "the lines and the picture after them are left alone";
    }
    auto moved = withLines({200, 260, 320});
    moved.insert(moved.begin() + 2, moved[5]);  // a command more before the list, the rest the same
    EXPECT_TRUE(regionsBetween(moved, withLines({200, 260, 320})));
}

TEST(ChangedRegions, AClipThatChangesRedrawsWhatItHoldsOnly) {
    // A read-along highlight: the same text drawn again under a clip that widens.
    auto highlight = [](float w) {
        return [w](DrawList& l) {
            l.pushClip({300, 300, w, 50});
            l.addTexture(4, 1, {0, 0, 100, 20}, {400, 320}, {200, 40}, 0, {1, 0, 0, 1});
            l.popClip();
            l.addFill({900, 10, 20, 20}, {0, 0, 0, 1});  // after the clip: unchanged
        };
    };
    auto regions = regionsBetween(frameWith(100, highlight(80)), frameWith(100, highlight(40)));
    ASSERT_TRUE(regions);
    ASSERT_EQ(regions->size(), 1u);
    const SDL_Rect r = regions->front();
    EXPECT_TRUE(covers(r, {300, 428, 80, 40})) << "the text as far as the clip reaches now";
    EXPECT_LE(r.x + r.w, 381) << "not past the wider clip";
    EXPECT_GE(r.y, 427) << "nor above the text";
}

TEST(ChangedRegions, GrowOverScaledOrTurnedCopiesTheyCut) {
    // A scaled picture under the mover: cut by the region it would sample a pixel off, so the
    // region holds it whole. A picture at its own size is cut cleanly.
    auto under = [](float size, float rotation) {
        return [=](DrawList& l) { l.addTexture(3, 1, {0, 0, 10, 10}, {500, 400}, {size, size}, rotation, {1, 1, 1, 1}); };
    };
    for (auto [size, rotation, grows] : {std::tuple{100.f, 0.f, true}, {10.f, 0.f, false}, {10.f, 30.f, true}}) {
        SCOPED_TRACE(testing::Message() << size << " at " << rotation << " degrees");
        auto now = frameWith(0, under(size, rotation));
        auto before = frameWith(0, under(size, rotation));
        // the mover steps over the scaled picture's corner
        now[3].x = 500 + size / 2 - 5, now[3].y = 368 + size / 2 - 5;
        before[3].x = now[3].x + 2, before[3].y = now[3].y;
        auto regions = regionsBetween(now, before);
        ASSERT_TRUE(regions);
        ASSERT_EQ(regions->size(), 1u);
        const SDL_Rect whole{int(500 - size / 2), int(368 - size / 2), int(size), int(size)};
        EXPECT_EQ(covers(regions->front(), whole), grows);
    }
}

TEST(ChangedRegions, ManySmallChangesBecomeOneRectangleRoundThem) {
    std::vector<SDL_Rect> regions;
    for (int i = 0; i < int(kMaxChangedRegions); ++i) addChangedRegion(regions, {i * 20, 0, 10, 10});
    EXPECT_EQ(regions.size(), kMaxChangedRegions);
    addChangedRegion(regions, {0, 100, 10, 10});
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ((std::tuple{regions[0].x, regions[0].y, regions[0].w, regions[0].h}), (std::tuple{0, 0, 150, 110}));
    addChangedRegion(regions, {5, 5, 0, 10});  // empty: ignored
    EXPECT_EQ(regions.size(), 1u);
}

}  // namespace
}  // namespace cz
