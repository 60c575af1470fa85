// Text layout: markup, line feeds, wrapping, and the label's estimated bounds.

#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "toolkit/Label.h"
#include "toolkit/TextLayout.h"

namespace cz::test {
namespace {

std::vector<std::string> lineTexts(const TextLayoutResult& r) {
    std::vector<std::string> out;
    for (auto& l : r.lines) {
        std::string s;
        for (auto& p : l.pieces) s += p.text;
        out.push_back(s);
    }
    return out;
}

TEST(TextLayout, MarkupBecomesStyledRuns) {
    auto runs = markupRuns("<b>Letra:</b> Ana <u>aquí</u><b><u>x</u></b> 3 < 4");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Letra:");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[1].text, " Ana ");
    EXPECT_FALSE(runs[1].bold);
    EXPECT_TRUE(runs[2].underline);
    EXPECT_TRUE(runs[3].bold && runs[3].underline);
    EXPECT_EQ(runs[4].text, " 3 < 4");  // a lone "<" is text
}

TEST(TextLayout, BreaksAtLineFeedsAndWrapsBetweenWords) {
    FakeRenderer r;  // 10 px per character at size 20
    auto plain = layoutText(plainRuns("uno dos tres\ncuatro\n\ncinco"), 20, 0, 1, &r);
    EXPECT_EQ(lineTexts(plain), (std::vector<std::string>{"uno dos tres", "cuatro", "", "cinco"}));
    EXPECT_FLOAT_EQ(plain.width, 120);
    EXPECT_FLOAT_EQ(plain.height(), 4 * 24);

    auto wrapped = layoutText(plainRuns("uno dos tres cuatro"), 20, 75, 1, &r);
    EXPECT_EQ(lineTexts(wrapped), (std::vector<std::string>{"uno dos", "tres", "cuatro"}));
    // A word longer than the width gets a line of its own rather than being lost.
    auto longWord = layoutText(plainRuns("a supercalifragilistico b"), 20, 60, 1, &r);
    EXPECT_EQ(lineTexts(longWord), (std::vector<std::string>{"a", "supercalifragilistico", "b"}));
}

TEST(TextLayout, StylesContinueAcrossWrappedLines) {
    FakeRenderer r;
    auto l = layoutText(markupRuns("<b>uno dos</b> y"), 20, 60, 1, &r);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_TRUE(l.lines[0].pieces[0].bold);
    EXPECT_EQ(l.lines[1].pieces.size(), 2u);  // bold "dos" then plain "y"
    EXPECT_TRUE(l.lines[1].pieces[0].bold);
    EXPECT_FALSE(l.lines[1].pieces[1].bold);
    EXPECT_GT(l.lines[1].pieces[1].x, l.lines[1].pieces[0].x);
}

TEST(LabelBounds, FollowAlignmentAnchorAndScale) {
    TestWorld world;
    world.addScene("S", R"({"objects": [
      {"name": "C", "position": [500, 400, 0], "components": [{"type": "Label", "text": "abcd", "size": 20, "lineSpacing": 1}]},
      {"name": "L", "position": [100, 400, 0], "scale": 2,
       "components": [{"type": "Label", "text": "ab\ncd", "size": 20, "alignment": "left", "anchor": "top", "lineSpacing": 1}]},
      {"name": "Fit", "position": [100, 300, 0],
       "components": [{"type": "Label", "text": "abcdefgh", "size": 20, "alignment": "left", "lineSpacing": 1, "fitWidth": 40}]},
      {"name": "Fits", "position": [100, 300, 0],
       "components": [{"type": "Label", "text": "ab", "size": 20, "alignment": "left", "lineSpacing": 1, "fitWidth": 40}]}]})");
    world.load("S");
    EXPECT_EQ(world.find("C")->getComponent<Label>()->estimatedBounds(), (Rect{480, 388, 40, 24}));
    const Rect l = world.find("L")->getComponent<Label>()->estimatedBounds();
    EXPECT_FLOAT_EQ(l.x, 100);
    EXPECT_FLOAT_EQ(l.y + l.h, 400);  // top-anchored
    EXPECT_FLOAT_EQ(l.w, 40);
    EXPECT_NEAR(l.h, 2 * 2 * 24, 0.01);
    // Too wide for its fitWidth: drawn at half size from the same left edge; a text that fits keeps its size.
    EXPECT_EQ(world.find("Fit")->getComponent<Label>()->estimatedBounds(), (Rect{100, 294, 40, 12}));
    EXPECT_EQ(world.find("Fits")->getComponent<Label>()->estimatedBounds(), (Rect{100, 288, 20, 24}));
}

}  // namespace
}  // namespace cz::test
