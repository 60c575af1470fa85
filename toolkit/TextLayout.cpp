#include "TextLayout.h"

#include <algorithm>
#include <unordered_map>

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

/// Widths of words and characters at one size, each string measured once per layout: a story
/// repeats most of its words, and a word broken across lines is measured a character at a time.
class Measurer {
public:
    Measurer(float size, Renderer* r) : size_(size), renderer_(r) {}
    float width(const std::string& s, bool bold) {
        if (s.empty()) return 0;
        auto& cache = cache_[bold ? 1 : 0];
        auto it = cache.find(s);
        if (it != cache.end()) return it->second;
        const float w = renderer_ ? renderer_->measureText(s, {size_, bold}).x
                                  : float(utf8Length(s)) * size_ * (bold ? 0.55f : 0.5f);
        // Words are few and repeat; a long unbroken string is measured but not kept.
        if (s.size() <= kCachedLength) cache.emplace(s, w);
        return w;
    }
    float lineHeight(float spacing) const {
        const float h = renderer_ ? renderer_->measureText("Ág", {size_, false}).y : size_ * 1.2f;
        return h * spacing;
    }

private:
    static constexpr size_t kCachedLength = 48;
    float size_;
    Renderer* renderer_;
    std::unordered_map<std::string, float> cache_[2];
};

struct Word {
    std::string text;  // without the space that follows it
    bool bold, underline;
    bool spaceAfter;
    bool breakAfter;  // a line feed follows
    size_t begin;     // where it starts in the laid-out text
};

std::vector<Word> splitWords(const std::vector<TextRun>& runs) {
    std::vector<Word> words;
    size_t offset = 0;  // of the run's first byte
    for (const TextRun& run : runs) {
        std::string current;
        size_t start = offset;
        for (size_t i = 0; i < run.text.size(); ++i) {
            const char c = run.text[i];
            if (c == ' ' || c == '\n') {
                words.push_back({std::move(current), run.bold, run.underline, c == ' ', c == '\n', start});
                current.clear();
                start = offset + i + 1;
            } else {
                current += c;
            }
        }
        if (!current.empty()) words.push_back({std::move(current), run.bold, run.underline, false, false, start});
        offset += run.text.size();
    }
    return words;
}

size_t codePointLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

/// Lines built word by word: each word is measured once and the line's width is the sum of its
/// words and spaces, so a line costs what its words cost whatever its length.
class LineBuilder {
public:
    LineBuilder(Measurer& m, float wrapWidth, TextLayoutResult& out) : m_(m), wrap_(wrapWidth), out_(out) {}

    void add(const Word& w) {
        const float width = m_.width(w.text, w.bold);
        if (!line_.pieces.empty()) {
            const float space = pendingSpace_ ? m_.width(" ", line_.pieces.back().bold) : 0;
            if (wrap_ > 0 && width_ + space + width > wrap_) {
                endLine();
            } else {
                append(w, w.text, width, space, w.begin);
                pendingSpace_ = w.spaceAfter;
                if (w.breakAfter) endLine();
                return;
            }
        }
        if (wrap_ > 0 && width > wrap_) {
            breakWord(w);
        } else {
            append(w, w.text, width, 0, w.begin);
        }
        pendingSpace_ = w.spaceAfter;
        if (w.breakAfter) endLine();
    }

    void endLine() {
        // Trailing spaces do not count towards the width (centred lines stay centred).
        if (!line_.pieces.empty()) {
            TextPiece& last = line_.pieces.back();
            const float space = m_.width(" ", last.bold);
            while (!last.text.empty() && last.text.back() == ' ') {
                last.text.pop_back();
                last.width = std::max(0.f, last.width - space);
            }
            width_ = last.x + last.width;
        }
        line_.width = width_;
        out_.width = std::max(out_.width, line_.width);
        out_.lines.push_back(std::move(line_));
        line_ = TextLine{};
        width_ = 0;
        pendingSpace_ = false;
    }

private:
    /// Puts `text` (of `width`) after the line's end, `space` wide apart from it.
    void append(const Word& w, const std::string& text, float width, float space, size_t begin) {
        const std::string gap = space > 0 || pendingSpace_ ? " " : "";
        if (!line_.pieces.empty() && line_.pieces.back().bold == w.bold && line_.pieces.back().underline == w.underline) {
            TextPiece& last = line_.pieces.back();
            last.text += gap;
            last.text += text;
            last.width += space + width;
        } else {
            if (!line_.pieces.empty() && !gap.empty()) {
                line_.pieces.back().text += gap;
                line_.pieces.back().width += space;
            }
            line_.pieces.push_back(TextPiece{text, w.bold, w.underline, width_ + space, width, begin});
        }
        width_ += space + width;
    }

    /// A word wider than the line: as many characters as fit on each line, the rest on the
    /// next; the line of its last part stays open for the words after it.
    void breakWord(const Word& w) {
        std::string part;
        float partWidth = 0;
        size_t partBegin = 0;
        for (size_t i = 0; i < w.text.size();) {
            const size_t n = std::min(codePointLength(static_cast<unsigned char>(w.text[i])), w.text.size() - i);
            const std::string ch = w.text.substr(i, n);
            const float cw = m_.width(ch, w.bold);
            if (!part.empty() && partWidth + cw > wrap_) {
                append(w, part, partWidth, 0, w.begin + partBegin);
                endLine();
                part.clear();
                partWidth = 0;
                partBegin = i;
            }
            part += ch;
            partWidth += cw;
            i += n;
        }
        if (!part.empty()) append(w, part, partWidth, 0, w.begin + partBegin);
    }

    Measurer& m_;
    float wrap_;
    TextLayoutResult& out_;
    TextLine line_;
    float width_ = 0;  // where the line's last piece ends
    bool pendingSpace_ = false;
};

}  // namespace

std::string utf8Prefix(const std::string& text, size_t codePoints) {
    size_t i = 0, n = 0;
    while (i < text.size() && n < codePoints) {
        i += codePointLength(static_cast<unsigned char>(text[i]));
        ++n;
    }
    return text.substr(0, std::min(i, text.size()));
}

size_t TextLayoutResult::lineOf(size_t offset) const {
    if (lines.empty()) return 0;
    // The first line that ends after the offset.
    size_t lo = 0, hi = lines.size() - 1;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (lines[mid].end() > offset) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

TextLayoutResult layoutText(const std::vector<TextRun>& runs, float size, float wrapWidth, float lineSpacing,
                            Renderer* renderer) {
    Measurer m(size, renderer);
    TextLayoutResult out;
    out.lineHeight = m.lineHeight(lineSpacing);
    LineBuilder lines(m, wrapWidth, out);
    for (const Word& w : splitWords(runs)) lines.add(w);
    lines.endLine();
    return out;
}

}  // namespace cz
