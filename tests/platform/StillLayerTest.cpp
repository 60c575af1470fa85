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
        layer.changedInside(f);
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

}  // namespace
}  // namespace cz
