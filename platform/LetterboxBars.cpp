#include "LetterboxBars.h"

#include <algorithm>
#include <cmath>

namespace cz {

// Averaged in bands, softened along the edge so a cloud or a button that touches it leaves no
// stripe, a little deeper than the view so the view still reads as the page, and blended between
// the bands' centres, so the bar is a plain stretch across its width (much cheaper than a
// filtered one).
void barColours(const std::vector<Uint32>& edge, int length, int depth, bool vertical, std::vector<Uint32>& line) {
    constexpr int kBands = 24;
    double avg[kBands][3];
    for (int b = 0; b < kBands; ++b) {
        const int from = b * length / kBands, to = std::max(from + 1, (b + 1) * length / kBands);
        Uint64 sum[3] = {0, 0, 0}, n = 0;
        for (int i = from; i < to && i < length; ++i)
            for (int k = 0; k < depth; ++k) {
                const Uint32 px = vertical ? edge[size_t(i) * depth + k] : edge[size_t(k) * length + i];
                sum[0] += (px >> 16) & 0xFF, sum[1] += (px >> 8) & 0xFF, sum[2] += px & 0xFF, ++n;
            }
        for (int c = 0; c < 3; ++c) avg[b][c] = double(sum[c]) / double(std::max<Uint64>(n, 1));
    }
    double soft[kBands][3];
    for (int b = 0; b < kBands; ++b) {
        const int before = std::max(0, b - 1), after = std::min(kBands - 1, b + 1);
        for (int c = 0; c < 3; ++c) soft[b][c] = (avg[before][c] + 2 * avg[b][c] + avg[after][c]) / 4 * 0.92;
    }
    line.resize(size_t(length));
    for (int i = 0; i < length; ++i) {
        const double at = std::clamp((i + 0.5) * kBands / length - 0.5, 0.0, double(kBands - 1));
        const int b = std::min(int(at), kBands - 2);
        const double t = at - b;
        auto tone = [&](int c) { return Uint32(std::lround(soft[b][c] * (1 - t) + soft[b + 1][c] * t)); };
        line[size_t(i)] = 0xFF000000u | tone(0) << 16 | tone(1) << 8 | tone(2);
    }
}

void LetterboxBars::drop() {
    for (SDL_Texture*& t : bars_)
        if (t) SDL_DestroyTexture(t), t = nullptr;
}

bool LetterboxBars::reachesEdges(const SDL_Rect& r, const ViewLayout& layout) {
    if (layout.offsetX > 0) return r.x < kEdgeDepth || r.x + r.w > layout.targetW - kEdgeDepth;
    if (layout.offsetY > 0) return r.y < kEdgeDepth || r.y + r.h > layout.targetH - kEdgeDepth;
    return false;
}

void LetterboxBars::sample(SDL_Renderer* renderer, const ViewLayout& layout) {
    const bool vertical = layout.offsetX > 0, horizontal = layout.offsetY > 0;
    if (!vertical && !horizontal) {
        drop();
        return;
    }
    vertical_ = vertical;  // a bar texture of the other shape is remade below
    const int length = vertical ? layout.targetH : layout.targetW;
    const int depth = std::min(kEdgeDepth, vertical ? layout.targetW : layout.targetH);
    edge_.resize(size_t(length) * depth);
    for (int side = 0; side < 2; ++side) {
        SDL_Rect strip = vertical ? SDL_Rect{side ? layout.targetW - depth : 0, 0, depth, length}
                                  : SDL_Rect{0, side ? layout.targetH - depth : 0, length, depth};
        const int pitch = (vertical ? depth : length) * 4;
        if (SDL_RenderReadPixels(renderer, &strip, SDL_PIXELFORMAT_ARGB8888, edge_.data(), pitch) != 0) {
            drop();
            return;
        }
        barColours(edge_, length, depth, vertical, line_);
        SDL_Texture*& t = bars_[side];
        int w = 0, h = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        if (t && (vertical ? h : w) != length) SDL_DestroyTexture(t), t = nullptr;
        if (!t) {
            t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, vertical ? 1 : length,
                                  vertical ? length : 1);
            if (!t) return;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        }
        SDL_UpdateTexture(t, nullptr, line_.data(), vertical ? 4 : length * 4);
    }
}

void LetterboxBars::draw(SDL_Renderer* renderer, const ViewLayout& l) const {
    if (!bars_[0] || !bars_[1]) return;
    const SDL_Rect dst{l.offsetX, l.offsetY, l.targetW, l.targetH};
    const SDL_Rect first = vertical_ ? SDL_Rect{0, dst.y, dst.x, dst.h} : SDL_Rect{dst.x, 0, dst.w, dst.y};
    const SDL_Rect second = vertical_ ? SDL_Rect{dst.x + dst.w, dst.y, l.outputW - dst.x - dst.w, dst.h}
                                      : SDL_Rect{dst.x, dst.y + dst.h, dst.w, l.outputH - dst.y - dst.h};
    SDL_RenderCopy(renderer, bars_[0], nullptr, &first);
    SDL_RenderCopy(renderer, bars_[1], nullptr, &second);
}

}  // namespace cz
