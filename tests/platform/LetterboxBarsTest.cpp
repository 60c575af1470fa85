// The letterbox bars continue the view's edges exactly where they meet them, and follow them.

#include <gtest/gtest.h>

#include "RendererTestSupport.h"

namespace cz {
namespace {

TEST(LetterboxBars, ContinueEachEdgeExactlyAndFollowWhatIsDrawnThere) {
    struct Case {
        int w, h;    // the window: the view is 320 x 240 in it
        bool beside;  // the bars are left and right of the view
    } cases[] = {{400, 240, true}, {320, 300, false}};
    const Bytes gradient = test::makePicture(64, 48, [](int x, int y) {
        return Uint32(40 + y * 4) << 24 | Uint32(200 - x * 2) << 16 | Uint32((x * y) % 256) << 8 | 0xFFu;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        test::SurfaceRenderer r(c.w, c.h);
        int pw = 0, ph = 0;
        const TextureId picture = r->loadTexture(gradient, pw, ph);
        const TextureId white = r->loadTexture(test::makePicture(4, 4, [](int, int) { return 0xFFFFFFFFu; }), pw, ph);
        const int offX = (c.w - 320) / 2, offY = (c.h - 240) / 2;
        auto expectContinued = [&](const char* when) {
            int seams = 0;
            for (int i = 0; i < (c.beside ? 240 : 320); ++i) {
                if (c.beside) seams += (r.at(offX - 1, i) != r.at(offX, i)) + (r.at(offX + 320, i) != r.at(offX + 319, i));
                else seams += (r.at(i, offY - 1) != r.at(i, offY)) + (r.at(i, offY + 240) != r.at(i, offY + 239));
            }
            EXPECT_EQ(seams, 0) << when;
        };
        auto frame = [&](float moverX, float moverY) {
            r->beginFrame({0, 0, 0, 1});
            r->drawTexture(picture, {0, 0, 32, 24}, {512, 384}, {1024, 768}, 0, {1, 1, 1, 1});
            r->drawTexture(white, {0, 0, 2, 2}, {moverX, moverY}, {60, 60}, 0, {1, 0.2f, 0.2f, 1});
            r->endFrame();
        };
        frame(500, 400);
        expectContinued("first frame");
        EXPECT_NE(r.at(offX, offY + 10), r.at(offX, offY + 200)) << "the edge is no plain colour";
        for (int i = 0; i < 40; ++i) frame(500, 400);  // still: the layer forms
        // Something moves along the edges: only its region is drawn again, and the bars follow.
        for (auto [x, y] : {std::pair{20.f, 300.f}, {1010.f, 700.f}, {600.f, 10.f}, {300.f, 760.f}, {500.f, 400.f}}) {
            frame(x, y);
            expectContinued("after a move to the edge");
        }
    }
}

}  // namespace
}  // namespace cz
