#pragma once
// The stretched copies: a picture's part drawn at another size, kept stretched in a texture of
// that size, so that a frame that draws it so again copies it 1:1 instead of stretching it (the
// software renderer stretches with linear filtering, through a picture of that size made and
// freed for every tinted or blended copy). Only where SDL's own copy stretches the whole part
// into such a picture first and copies that, so the pixels are the same: unturned, unflipped,
// not cut by a clip or reaching over the edge of the picture drawn into.
//
// A copy is kept once it is drawn at the same size in a second frame (a size that changes every
// frame, a tile popping in, is not worth keeping), and the copies together stay within a budget
// of pixels: the least recently drawn go first, and one not drawn for a second goes. Decided by
// counting frames, never by timing.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/Devices.h"

namespace cz {

class StretchedCopies {
public:
    explicit StretchedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StretchedCopies() { clear(); }
    StretchedCopies(const StretchedCopies&) = delete;
    StretchedCopies& operator=(const StretchedCopies&) = delete;

    /// The most pixels the kept copies take together.
    void setBudget(int64_t pixels);
    int64_t budget() const { return budget_; }
    /// The part `src` of `texture` (picture `id`) stretched to `w` x `h`, or null when it is not
    /// kept (yet, or past the budget): the caller then copies it stretched itself. Making one
    /// draws into a texture of its own, and leaves the renderer's target and clip as they were.
    SDL_Texture* get(TextureId id, SDL_Texture* texture, const SDL_Rect& src, int w, int h);
    /// A copy not drawn for this many frames is freed (the screen or panel that drew it is gone).
    static constexpr uint64_t kFramesKeptUndrawn = 60;
    /// Whether the stretched copy of that part at that size is kept (get then gives it).
    bool holds(TextureId id, const SDL_Rect& src, int w, int h) const {
        for (const Copy& c : copies_)
            if (c.texture && c.is(id, src, w, h)) return true;
        return false;
    }
    /// A frame ended: a copy first drawn in it is kept if it is drawn so again in the next.
    void endFrame();
    /// The picture was freed or made again for another scale: its copies go.
    void forget(TextureId id);
    void clear();
    int64_t pixels() const { return pixels_; }
    size_t kept() const { return copies_.size(); }

private:
    struct Copy {
        TextureId id = 0;
        SDL_Rect src{0, 0, 0, 0};
        int w = 0, h = 0;
        SDL_Texture* texture = nullptr;  // null: seen once, in frame `lastFrame`
        uint64_t lastFrame = 0;
        bool is(TextureId i, const SDL_Rect& s, int cw, int ch) const {
            return id == i && w == cw && h == ch && SDL_RectEquals(&src, &s);
        }
    };
    /// Frees the least recently drawn copies not drawn in this frame until `needed` more fit.
    bool makeRoom(int64_t needed);
    SDL_Texture* make(SDL_Texture* texture, const SDL_Rect& src, int w, int h);

    SDL_Renderer* renderer_;
    std::vector<Copy> copies_;  // few: a screen's stretched backgrounds, panels' edges and photos
    int64_t budget_ = 0, pixels_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace cz
