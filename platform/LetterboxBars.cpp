/*
 * Fills the bars around the view with colours that continue the view's own edges. sample() reads
 * the line of pixels along each edge that meets a bar, barPicture() spreads it into a softened
 * picture, and the result is kept in one texture for each bar until draw() stretches it over the
 * window. sample() reads the current render target from its origin, so the view's picture must be
 * the target then, while draw() works in window pixels. vertical_ carries the bars' direction from
 * one to the other.
 */
#include "LetterboxBars.h"

#include <algorithm>
#include <cmath>

namespace cz {

void LetterboxBars::drop() {
    // The pointers are cleared so that draw() sees there are no bars and sample() makes new ones.
    for (SDL_Texture*& t : bars_)
        if (t) SDL_DestroyTexture(t), t = nullptr;
}

bool LetterboxBars::reachesEdges(const SDL_Rect& r, const ViewLayout& layout) {
    // Only the edges that meet a bar count. With bars at the sides and a view 1280 wide, a
    // rectangle at x 1270 with w 10 reaches the right edge; one touching only the top does not
    // matter.
    if (layout.offsetX > 0) return r.x <= 0 || r.x + r.w >= layout.targetW;
    if (layout.offsetY > 0) return r.y <= 0 || r.y + r.h >= layout.targetH;
    return false;
}

// Makes `length` rows of `columns` pixels, one row for each edge pixel. The column next to the
// view repeats the edge exactly, and the colours pass into the softened ones further away.
void barPicture(const std::vector<Uint32>& edge, int columns, bool viewAtEnd, std::vector<Uint32>& picture) {
    const int length = int(edge.size());
    // The edge softened: averaged in bands, blended between the bands' centres.
    constexpr int kBands = 24;
    double avg[kBands][3];
    for (int b = 0; b < kBands; ++b) {
        // At least one pixel for each band, even on an edge shorter than the number of bands: with
        // 10 pixels, band 5 would run from 2 to 2 and is widened to 2 to 3.
        const int from = b * length / kBands, to = std::max(from + 1, (b + 1) * length / kBands);
        Uint64 sum[3] = {0, 0, 0}, n = 0;
        for (int i = from; i < to && i < length; ++i, ++n)
            sum[0] += (edge[size_t(i)] >> 16) & 0xFF, sum[1] += (edge[size_t(i)] >> 8) & 0xFF, sum[2] += edge[size_t(i)] & 0xFF;
        for (int c = 0; c < 3; ++c) avg[b][c] = double(sum[c]) / double(std::max<Uint64>(n, 1));
    }
    double soft[kBands][3];
    for (int b = 0; b < kBands; ++b) {
        // Weights of 1, 2 and 1. At either end the missing neighbour is the band itself, so the
        // weights still add up to 4.
        const int before = std::max(0, b - 1), after = std::min(kBands - 1, b + 1);
        for (int c = 0; c < 3; ++c) soft[b][c] = (avg[before][c] + 2 * avg[b][c] + avg[after][c]) / 4;
    }
    picture.resize(size_t(length) * size_t(columns));
    // At least 1, as it is divided by below.
    const double fade = std::max(1.0, columns * LetterboxBars::kFadeShare);
    for (int i = 0; i < length; ++i) {
        // The pixel's place counted from band centre to band centre: with a length of 240, pixel
        // 14 is at 14.5 * 24 / 240 - 0.5 = 0.95, so it takes 5% of band 0 and 95% of band 1. The
        // clamp keeps the outer half bands at their band's own colour.
        const double at = std::clamp((i + 0.5) * kBands / length - 0.5, 0.0, double(kBands - 1));
        // Capped so that b + 1 is still a band: at 23, b is 22 and t is 1.
        const int b = std::min(int(at), kBands - 2);
        const double t = at - b;
        double smooth[3], exact[3];
        for (int c = 0; c < 3; ++c) {
            smooth[c] = soft[b][c] * (1 - t) + soft[b + 1][c] * t;
            exact[c] = double((edge[size_t(i)] >> (16 - 8 * c)) & 0xFF);
        }
        for (int k = 0; k < columns; ++k) {  // k: columns away from the view
            const double away = std::min(1.0, k / fade);
            auto tone = [&](int c) { return Uint32(std::lround(exact[c] * (1 - away) + smooth[c] * away)); };
            const int column = viewAtEnd ? columns - 1 - k : k;
            picture[size_t(i) * size_t(columns) + size_t(column)] = 0xFF000000u | tone(0) << 16 | tone(1) << 8 | tone(2);
        }
    }
}

void LetterboxBars::sample(SDL_Renderer* renderer, const ViewLayout& layout) {
    const bool vertical = layout.offsetX > 0, horizontal = layout.offsetY > 0;
    if (!vertical && !horizontal) {
        drop();
        return;
    }
    vertical_ = vertical;  // a bar texture of the other shape is remade below
    const int length = vertical ? layout.targetH : layout.targetW;
    const int across = vertical ? layout.offsetX : layout.offsetY;
    // A wide bar gets a picture of kColumns at most, which draw() stretches to the bar's width.
    const int columns = std::clamp(across, 1, kColumns);
    line_.resize(size_t(length));
    for (int side = 0; side < 2; ++side) {
        // The line of the view's pixels along the edge.
        const SDL_Rect strip = vertical ? SDL_Rect{side ? layout.targetW - 1 : 0, 0, 1, length}
                                        : SDL_Rect{0, side ? layout.targetH - 1 : 0, length, 1};
        // The pitch is in bytes. A side edge is many rows of one 4-byte pixel, a top or bottom
        // edge one row of `length` pixels; both land in line_ without gaps.
        if (SDL_RenderReadPixels(renderer, &strip, SDL_PIXELFORMAT_ARGB8888, line_.data(), vertical ? 4 : length * 4) != 0) {
            drop();
            return;
        }
        // The left or top bar meets the view at its last column.
        barPicture(line_, columns, side == 0, picture_);
        if (!vertical) {  // rows of the picture run along the edge: turned for a bar above or below
            turned_.resize(picture_.size());
            for (int i = 0; i < length; ++i)
                for (int k = 0; k < columns; ++k)
                    turned_[size_t(k) * size_t(length) + size_t(i)] = picture_[size_t(i) * size_t(columns) + size_t(k)];
            picture_.swap(turned_);
        }
        SDL_Texture*& t = bars_[side];
        const int w = vertical ? columns : length, h = vertical ? length : columns;
        int tw = 0, th = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        // A texture is kept from one call to the next while its size fits, and only its pixels are
        // replaced.
        if (t && (tw != w || th != h)) SDL_DestroyTexture(t), t = nullptr;
        if (!t) {
            t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            // The bar's pointer stays null, so draw() leaves out both bars.
            if (!t) return;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        }
        SDL_UpdateTexture(t, nullptr, picture_.data(), w * 4);
    }
}

void LetterboxBars::draw(SDL_Renderer* renderer, const ViewLayout& l) const {
    if (!bars_[0] || !bars_[1]) return;
    const SDL_Rect dst{l.offsetX, l.offsetY, l.targetW, l.targetH};
    const SDL_Rect first = vertical_ ? SDL_Rect{0, dst.y, dst.x, dst.h} : SDL_Rect{dst.x, 0, dst.w, dst.y};
    // The second bar takes whatever is left of the window, so an odd pixel is covered: a window
    // 1001 wide with an offset of 100 and a view of 800 leaves 101.
    const SDL_Rect second = vertical_ ? SDL_Rect{dst.x + dst.w, dst.y, l.outputW - dst.x - dst.w, dst.h}
                                      : SDL_Rect{dst.x, dst.y + dst.h, dst.w, l.outputH - dst.y - dst.h};
    SDL_RenderCopy(renderer, bars_[0], nullptr, &first);
    SDL_RenderCopy(renderer, bars_[1], nullptr, &second);
}

}  // namespace cz
