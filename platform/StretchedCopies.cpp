/*
 * Caches scaled parts of textures, keyed by picture, source rectangle and size. A first request
 * only notes the part; a request in a later frame makes the texture, if makeRoom can fit it in the
 * budget. frame_ is the clock for both promotion and eviction, so endFrame has to be called once
 * per frame. pixels_ counts the entries that have a texture, and each path that frees one has to
 * lower it.
 */
#include "StretchedCopies.h"

#include <algorithm>

namespace cz {

namespace {

/// Seen once and not again for this many frames: forgotten.
constexpr uint64_t kFramesSeenOnceKept = 2;

}  // namespace

void StretchedCopies::setBudget(int64_t pixels) {
    // The budget starts at 0, so nothing is kept before this call. Copies drawn in the current
    // frame survive a smaller budget, which may leave pixels_ above it for a while.
    budget_ = std::max<int64_t>(0, pixels);
    makeRoom(0);
}

SDL_Texture* StretchedCopies::get(TextureId id, SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
    // Widened to 64 bits before multiplying, so a large size cannot overflow int.
    if (w <= 0 || h <= 0 || int64_t(w) * h > budget_) return nullptr;
    auto it = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) { return c.is(id, src, w, h); });
    if (it == copies_.end()) {
        // Seen once: kept when drawn so in a later frame. The ones seen once long ago go.
        copies_.erase(std::remove_if(copies_.begin(), copies_.end(),
                                     [&](const Copy& c) { return !c.texture && c.lastFrame + kFramesSeenOnceKept < frame_; }),
                      copies_.end());
        copies_.push_back({id, src, w, h, nullptr, frame_});
        return nullptr;
    }
    if (it->texture) {
        it->lastFrame = frame_;
        return it->texture;
    }
    // lastFrame is set before room is made, so a failed attempt is tried again in a later frame,
    // not again in this one.
    if (it->lastFrame == frame_) return nullptr;  // twice in one frame is not a second frame
    it->lastFrame = frame_;
    // (Making room frees only kept copies, never this one.)
    if (!makeRoom(int64_t(w) * h)) return nullptr;
    // makeRoom may have erased entries from the vector, which invalidates the iterator, so the
    // entry is looked up again.
    it = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) { return c.is(id, src, w, h); });
    it->texture = make(texture, src, w, h);
    if (it->texture) pixels_ += int64_t(w) * h;
    return it->texture;
}

SDL_Texture* StretchedCopies::make(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{0, 0, 0, 0};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    // The source's blend mode and tint are saved and put back because the texture is shared with
    // ordinary drawing. The tint is not part of the key, so it must not end up in the copy.
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    // Stretched plainly, as SDL stretches a part before it blends and tints it.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetRenderTarget(renderer_, made);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect all{0, 0, w, h};
    SDL_RenderCopy(renderer_, texture, &src, &all);
    SDL_SetRenderTarget(renderer_, target);
    // Set after the target is back, because the clip applies to the current target.
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
    return made;
}

// Copies drawn in this frame are passed over, so a texture get has already returned stays valid.
// With a budget of 1000, 900 kept and 300 needed, it frees until at most 700 remain; on false,
// some may already be gone.
bool StretchedCopies::makeRoom(int64_t needed) {
    while (pixels_ + needed > budget_) {
        auto oldest = copies_.end();
        for (auto it = copies_.begin(); it != copies_.end(); ++it)
            if (it->texture && it->lastFrame < frame_ && (oldest == copies_.end() || it->lastFrame < oldest->lastFrame))
                oldest = it;
        if (oldest == copies_.end()) return false;
        pixels_ -= int64_t(oldest->w) * oldest->h;
        SDL_DestroyTexture(oldest->texture);
        copies_.erase(oldest);
    }
    return true;
}

void StretchedCopies::endFrame() {
    ++frame_;
    for (auto it = copies_.begin(); it != copies_.end();) {
        // A copy last drawn in frame 10 goes when frame_ reaches 71. Entries without a texture are
        // left for get to remove.
        if (it->texture && it->lastFrame + kFramesKeptUndrawn < frame_) {
            pixels_ -= int64_t(it->w) * it->h;
            SDL_DestroyTexture(it->texture);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

void StretchedCopies::forget(TextureId id) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->id != id) {
            ++it;
            continue;
        }
        // Entries seen once go too, but they never added to pixels_.
        if (it->texture) {
            pixels_ -= int64_t(it->w) * it->h;
            SDL_DestroyTexture(it->texture);
        }
        it = copies_.erase(it);
    }
}

// The destructor ends here, so this object has to go before its renderer, which destroys its own
// textures.
void StretchedCopies::clear() {
    for (Copy& c : copies_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    copies_.clear();
    pixels_ = 0;
}

}  // namespace cz
