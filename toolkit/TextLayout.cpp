#include "TextLayout.h"

namespace cz {

size_t utf8Length(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::vector<TextRun> plainRuns(const std::string& text) { return {TextRun{text, false, false}}; }

std::vector<TextRun> markupRuns(const std::string& text) {
    std::vector<TextRun> runs;
    bool bold = false, underline = false;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) runs.push_back({current, bold, underline});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        struct Tag {
            const char* text;
            bool* flag;
            bool value;
        };
        const Tag tags[] = {{"<b>", &bold, true}, {"</b>", &bold, false}, {"<u>", &underline, true}, {"</u>", &underline, false}};
        bool matched = false;
        for (const Tag& t : tags) {
            const std::string tag = t.text;
            if (text.compare(i, tag.size(), tag) == 0) {
                flush();
                *t.flag = t.value;
                i += tag.size();
                matched = true;
                break;
            }
        }
        if (!matched) current += text[i++];
    }
    flush();
    return runs;
}

namespace {

class Measurer {
public:
    Measurer(float size, Renderer* r) : size_(size), renderer_(r) {}
    float width(const std::string& s, bool bold) const {
        if (s.empty()) return 0;
        if (renderer_) return renderer_->measureText(s, {size_, bold}).x;
        return float(utf8Length(s)) * size_ * (bold ? 0.55f : 0.5f);
    }
    float lineHeight(float spacing) const {
        const float h = renderer_ ? renderer_->measureText("Ág", {size_, false}).y : size_ * 1.2f;
        return h * spacing;
    }

private:
    float size_;
    Renderer* renderer_;
};

struct Word {
    std::string text;  // without the space that follows it
    bool bold, underline;
    bool spaceAfter;
    bool breakAfter;  // a line feed follows
};

std::vector<Word> splitWords(const std::vector<TextRun>& runs) {
    std::vector<Word> words;
    for (const TextRun& run : runs) {
        std::string current;
        for (char c : run.text) {
            if (c == ' ' || c == '\n') {
                words.push_back({current, run.bold, run.underline, c == ' ', c == '\n'});
                current.clear();
            } else {
                current += c;
            }
        }
        if (!current.empty()) words.push_back({current, run.bold, run.underline, false, false});
    }
    return words;
}

}  // namespace

TextLayoutResult layoutText(const std::vector<TextRun>& runs, float size, float wrapWidth, float lineSpacing,
                            Renderer* renderer) {
    const Measurer m(size, renderer);
    TextLayoutResult out;
    out.lineHeight = m.lineHeight(lineSpacing);
    const std::vector<Word> words = splitWords(runs);

    TextLine line;
    auto pieceWidth = [&](TextPiece& p) { p.width = m.width(p.text, p.bold); };
    auto lineWidth = [](const TextLine& l) { return l.pieces.empty() ? 0.f : l.pieces.back().x + l.pieces.back().width; };
    auto endLine = [&] {
        // Trailing spaces do not count towards the width (centred lines stay centred).
        if (!line.pieces.empty()) {
            TextPiece& last = line.pieces.back();
            while (!last.text.empty() && last.text.back() == ' ') last.text.pop_back();
            pieceWidth(last);
        }
        line.width = lineWidth(line);
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
        line = TextLine{};
    };
    bool pendingSpace = false;
    for (const Word& w : words) {
        // Try the word on the current line, in the last piece when the style continues.
        TextLine trial = line;
        const std::string prefix = pendingSpace ? " " : "";
        if (!trial.pieces.empty() && trial.pieces.back().bold == w.bold && trial.pieces.back().underline == w.underline) {
            trial.pieces.back().text += prefix + w.text;
            pieceWidth(trial.pieces.back());
        } else {
            if (!trial.pieces.empty() && pendingSpace) {
                trial.pieces.back().text += " ";
                pieceWidth(trial.pieces.back());
            }
            TextPiece p{w.text, w.bold, w.underline, lineWidth(trial), 0};
            pieceWidth(p);
            trial.pieces.push_back(p);
        }
        if (wrapWidth > 0 && !line.pieces.empty() && lineWidth(trial) > wrapWidth) {
            endLine();
            TextPiece p{w.text, w.bold, w.underline, 0, 0};
            pieceWidth(p);
            line.pieces.push_back(p);
        } else {
            line = std::move(trial);
        }
        pendingSpace = w.spaceAfter;
        if (w.breakAfter) {
            endLine();
            pendingSpace = false;
        }
    }
    endLine();
    return out;
}

}  // namespace cz
