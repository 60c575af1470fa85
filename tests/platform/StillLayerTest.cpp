// The still layer's bookkeeping: it grows over what stayed the same lately, counted in frames.

#include <gtest/gtest.h>

#include "platform/StillLayer.h"

namespace cz {
namespace {

/// A frame of `n` commands; the one at `changing` (if any) differs from frame to frame by `step`.
std::vector<DrawCommand> frame(size_t n, size_t changing, int step) {
    std::vector<DrawCommand> commands(n);
    for (size_t i = 0; i < n; ++i) {
        commands[i].kind = i == 0 ? DrawCommand::Kind::Clear : DrawCommand::Kind::Fill;
        commands[i].x = float(i);
        if (i == changing) commands[i].y = float(step);
    }
    return commands;
}

TEST(StillLayer, GrowsOverWhatStayedTheSameForItsQuietFramesAndNoFurther) {
    StillLayer layer;
    std::vector<DrawCommand> before;
    size_t grow = 0;
    int frames = 0;
    // Command 6 of 10 changes every frame: the layer may hold the six before it, once they have
    // been still long enough (a new screen's first frames all differ from the start).
    for (; frames < 100 && grow == 0; ++frames) {
        auto now = frame(10, 6, frames);
        grow = layer.growTo(layer.track(now, before));
        before = now;
    }
    EXPECT_EQ(grow, 6u);
    EXPECT_GT(frames, StillLayer::kQuietFramesToGrow) << "not before the quiet frames";
    layer.hold(before, grow);
    EXPECT_TRUE(layer.begins(before));
    EXPECT_EQ(layer.growTo(layer.track(frame(10, 6, 1000), before)), 0u) << "held already";

    // Command 3 changes once: it stops further growth until quiet again, but the layer stays.
    auto now = frame(10, 3, 1);
    EXPECT_FALSE(layer.begins(now));
    EXPECT_EQ(layer.growTo(layer.track(now, before)), 0u);
    EXPECT_EQ(layer.held(), 6u);
}

TEST(StillLayer, APartThatKeepsChangingInsideIsCountedAndAClearAloneIsNoLayer) {
    StillLayer layer;
    auto f = frame(4, 99, 0);
    layer.hold(f, 3);
    for (int i = 0; i < StillLayer::kChangesInsideBeforeRemake; ++i) {
        EXPECT_FALSE(layer.keepsChangingInside());
        layer.changedInside(f, 1);
    }
    EXPECT_TRUE(layer.keepsChangingInside());
    EXPECT_EQ(layer.held(), 3u);

    StillLayer single;
    std::vector<DrawCommand> before;
    size_t grow = 0;
    for (int i = 0; i < 100; ++i) {  // only the clear stays
        auto now = frame(3, 1, i);
        grow = std::max(grow, single.growTo(single.track(now, before)));
        before = now;
    }
    EXPECT_EQ(grow, 0u);
}

TEST(StillLayer, GoesBackToItsPictureBeforeItsLastGrowthWhereTheFrameStillBeginsWithIt) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    struct Case {
        const char* what;
        size_t changedAt;     // the first command of the new frame that differs
        size_t changedInside;  // a change drawn inside the layer since it grew, from there (0: none)
        bool forgotten;       // the layer forgot its commands since it grew
        bool back;
    } cases[] = {
        {"a change after the copy's commands", 5, 0, false, true},
        {"a change among the copy's commands", 2, 0, false, false},
        {"a change inside the layer after the copy's commands", 6, 5, false, true},
        {"a change inside the layer among the copy's commands", 6, 3, false, false},
        {"forgotten", 6, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StillLayer layer;
        const auto grown = frame(8, 99, 0);
        ASSERT_NE(layer.start(renderer, 16, 16), nullptr);
        layer.hold(grown, 4);
        layer.keepCopyBeforeGrowing(renderer);
        EXPECT_EQ(layer.heldByCopy(), 4u);
        layer.hold(grown, 7);
        if (c.changedInside) layer.changedInside(frame(8, c.changedInside, 1), c.changedInside);
        if (c.forgotten) layer.forget();
        const auto now = frame(8, c.changedAt, 2);
        EXPECT_EQ(layer.goBack(renderer, now), c.back);
        EXPECT_EQ(layer.held(), c.back ? 4u : c.forgotten ? 0u : 7u);
        if (c.back) EXPECT_TRUE(layer.begins(now));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace cz
