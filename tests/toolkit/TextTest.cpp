// Text layout: markup, line feeds, wrapping, where each piece lies in the text, and the label's
// estimated bounds, its lines in sight and its highlighted range.

#include <gtest/gtest.h>

#include <cmath>
#include "support/TestWorld.h"

#include "toolkit/Label.h"
#include "toolkit/ScrollArea.h"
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
    // A word longer than the width is broken between its characters rather than lost or drawn
    // past the edge; the words after it follow on its last line when they fit.
    auto longWord = layoutText(plainRuns("a supercalifragilistico b"), 20, 60, 1, &r);
    EXPECT_EQ(lineTexts(longWord), (std::vector<std::string>{"a", "superc", "alifra", "gilist", "ico b"}));
    auto accented = layoutText(plainRuns("ñandúñandú"), 20, 30, 1, &r);  // broken between characters, not bytes
    EXPECT_EQ(lineTexts(accented), (std::vector<std::string>{"ñan", "dúñ", "and", "ú"}));
    for (const TextLine& line : longWord.lines) EXPECT_LE(line.width, 60);
}

/// Counts the characters it is asked to measure.
struct CountingRenderer : FakeRenderer {
    Vec2 measureText(const std::string& utf8, const TextStyle& style) override {
        measured += utf8Length(utf8);
        return FakeRenderer::measureText(utf8, style);
    }
    size_t measured = 0;
};

TEST(TextLayout, ALongTextIsMeasuredOnceOverWhateverItsShape) {
    // 50,000 characters as varied words, as one line without breaks, and as one word: each
    // is measured in about its own length (measuring ever longer prefixes would be millions).
    std::string words;
    for (int i = 0; words.size() < 50000; ++i) words += "palabra" + std::to_string(i % 997) + (i % 40 == 39 ? "\n" : " ");
    const std::string word(50000, 'x');
    for (const std::string& text : {words, word}) {
        for (float wrap : {440.f, 0.f}) {
            CountingRenderer r;
            const TextLayoutResult l = layoutText(plainRuns(text), 22, wrap, 1.15f, &r);
            EXPECT_LT(r.measured, 2 * text.size()) << "wrap " << wrap;
            if (wrap > 0) {
                for (const TextLine& line : l.lines) ASSERT_LE(line.width, wrap);
                EXPECT_GE(l.lines.size(), text.size() / 40);
            }
        }
    }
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

/// A label of `text` in a 400 x 200 scroll area.
struct ScrolledLabel {
    explicit ScrolledLabel(const std::string& text) {
        world.addScene("S", R"({"objects": [{"name": "Area", "position": [512, 384, 0], "components": [
          {"type": "ScrollArea", "width": 400, "height": 200, "content": "Area/Content"}],
          "children": [{"name": "Content", "position": [0, 100, 0], "children": [{"name": "Text", "components": [
            {"type": "Label", "size": 20, "lineSpacing": 1, "anchor": "top", "wrapWidth": 380}]}]}]}]})");
        world.load("S");
        label = world.find("Area/Content/Text")->getComponent<Label>();
        area = world.find("Area")->getComponent<ScrollArea>();
        label->setText(text);
        world.frames(1);
    }
    int alive() const { return world.renderer.nextId - 1 - world.renderer.freed; }
    TestWorld world;
    Label* label = nullptr;
    ScrollArea* area = nullptr;
};

TEST(LabelDrawing, OnlyTheLinesInSightAreDrawnAndHoldTextures) {
    std::string story;
    while (story.size() < 50000) story += "Había una vez una niña que cantaba. ";
    story += std::string(3000, 'm');  // a word far wider than the label
    ScrolledLabel s(story);
    // 24 px lines in a 200 px view: about 9 lines in sight, of some 1,400.
    const int sightLines = 10;
    EXPECT_GT(s.label->estimatedBounds().h, 1300 * 24);
    EXPECT_LE(s.world.renderer.draws, sightLines + 1);
    EXPECT_LE(s.alive(), sightLines);
    for (float position : {30000.f, 1e9f}) {  // the middle, then the very end (the broken word)
        s.area->setScrollPosition(position);
        s.world.frames(1);
        EXPECT_LE(s.world.renderer.draws, sightLines + 1) << position;
        EXPECT_LE(s.alive(), sightLines) << position;  // the lines left behind gave theirs back
    }
    EXPECT_GT(s.alive(), 0);  // the end is reachable and drawn
}

TEST(TextLayout, EveryPieceKnowsWhereItLiesInTheText) {
    // Spaces in a row, line feeds, empty lines, a word broken across lines, a style change.
    const std::string plain = "Había  una vez\n\nuna niña " + std::string(70, 'm') + " que cantaba.  Fin \nY";
    const std::string marked = "Dijo <b>mi nombre</b> y se <u>fue lejos</u> del pueblo.";
    const std::string shown = "Dijo mi nombre y se fue lejos del pueblo.";
    struct Case {
        std::vector<TextRun> runs;
        const std::string& text;
    };
    for (const Case& c : {Case{plainRuns(plain), plain}, Case{markupRuns(marked), shown}}) {
        for (float wrap : {0.f, 100.f, 230.f}) {
            const TextLayoutResult r = layoutText(c.runs, 20, wrap, 1, nullptr);
            size_t before = 0;
            for (size_t i = 0; i < r.lines.size(); ++i) {
                for (const TextPiece& p : r.lines[i].pieces) {
                    EXPECT_EQ(c.text.substr(p.begin, p.text.size()), p.text) << wrap;
                    EXPECT_GE(p.begin, before) << wrap;
                    before = p.begin + p.text.size();
                    if (!p.text.empty()) EXPECT_EQ(r.lineOf(p.begin + p.text.size() - 1), i) << p.text;
                }
            }
        }
    }
}

TEST(LabelHighlight, NamesItsPartClampsItAndGoesWithANewText) {
    TestWorld world;
    world.addScene("S", R"({"objects": [{"name": "L", "components": [{"type": "Label", "text": "Dios es amor."}]}]})");
    world.load("S");
    auto* label = world.find("L")->getComponent<Label>();
    EXPECT_EQ(label->highlightedText(), "");
    label->setHighlight(0, 7);
    EXPECT_EQ(label->highlightedText(), "Dios es");
    label->setHighlight(5, 400);  // past the end: to the end
    EXPECT_EQ(label->highlightedText(), "es amor.");
    label->setHighlight(6, 6);
    EXPECT_EQ(label->highlightedText(), "");
    label->setHighlight(0, 4);
    label->setText("Dios es amor.");  // the same text keeps it
    EXPECT_EQ(label->highlightedText(), "Dios");
    label->setText("Otra");
    EXPECT_EQ(label->highlightedText(), "");
}

TEST(LabelHighlight, ATapFindsTheCharacterItLandsOn) {
    TestWorld world;
    world.addScene("S", R"({"objects": [{"name": "L", "position": [300, 500, 0], "scale": 1.5, "components": [
      {"type": "Label", "text": "Había una vez\nuna niña que cantaba y cantaba", "size": 20, "alignment": "center",
       "wrapWidth": 200}]}]})");
    world.load("S");
    auto* label = world.find("L")->getComponent<Label>();
    // Every character's centre leads back to it (the accented ones are two bytes).
    for (size_t i = 0; i < label->text.size(); ++i) {
        if ((static_cast<unsigned char>(label->text[i]) & 0xC0) == 0x80 || label->text[i] == '\n' || label->text[i] == ' ')
            continue;
        const auto at = label->pointOf(i);
        ASSERT_TRUE(at) << i;
        EXPECT_EQ(label->offsetAt(*at), i) << i;
    }
    const Rect b = label->estimatedBounds();
    EXPECT_FALSE(label->offsetAt({b.x + 5, b.y + b.h + 10}));  // above the first line
    EXPECT_FALSE(label->pointOf(label->text.size()));
}

TEST(LabelHighlight, MovingItRedrawsOnlyTheLinesItLeavesOrReaches) {
    // A long story read sentence by sentence: each step makes the textures of the two or three
    // lines concerned, whatever the text's length, and draws the same number of lines.
    std::string story;
    while (story.size() < 50000) story += "Había una vez una niña que cantaba. ";
    ScrolledLabel s(story);
    s.label->highlightBand = Color{0.8f, 0.9f, 1, 1};
    const int drawsPlain = s.world.renderer.draws;
    const size_t sentence = std::string("Había una vez una niña que cantaba. ").size();
    for (size_t k = 0; k < 6; ++k) {
        const int made = s.world.renderer.nextId;
        s.label->setHighlight(k * sentence, (k + 1) * sentence - 1);
        s.world.frames(1);
        EXPECT_LE(s.world.renderer.nextId - made, 3 * 3) << k;   // up to three lines, cut in three
        EXPECT_LE(s.world.renderer.draws, drawsPlain + 3 * 3 + 2 * 3) << k;  // a few segments and bands more
        EXPECT_EQ(s.label->highlightedText(), "Había una vez una niña que cantaba.") << k;
    }
    const int made = s.world.renderer.nextId;
    s.world.frames(3);
    EXPECT_EQ(s.world.renderer.nextId, made);  // a still highlight makes nothing
}

TEST(LabelDrawing, ATextBeyondTheCapIsCutWithALogLine) {
    ScrolledLabel s(std::string(Label::kMaxCharacters + 5000, 'a'));
    const std::string line = "Un texto de " + std::to_string(Label::kMaxCharacters + 5000) +
                             " caracteres es demasiado largo para una etiqueta: se muestran los " +
                             std::to_string(Label::kMaxCharacters) + " primeros.";
    EXPECT_EQ(s.world.log.count(line), 1);
    const float lines = std::ceil(float(Label::kMaxCharacters) / 38);  // 38 characters of 10 px in 380 px
    EXPECT_NEAR(s.label->estimatedBounds().h, lines * 24, 24);
    s.world.frames(2);
    EXPECT_EQ(s.world.log.count(line), 1);  // laid out once, not every frame
}

}  // namespace
}  // namespace cz::test
