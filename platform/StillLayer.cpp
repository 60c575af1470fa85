/*
 * Matches each frame's leading draw commands against the previous frame and against the commands
 * whose picture the layer's texture holds. track updates the counters growTo reads, so it runs
 * first. start empties the record, the caller draws into the texture, and hold then records what
 * it shows.
 */
#include "StillLayer.h"

#include <algorithm>

namespace cz {

size_t StillLayer::track(const std::vector<DrawCommand>& now, const std::vector<DrawCommand>& before) {
    const size_t n = now.size();
    size_t still = 0;
    while (still < n && still < before.size() && now[still] == before[still]) ++still;
    // Changes past unstableFrom_ still count as quiet frames: with unstableFrom_ at 10 and changes
    // at 40, the 31st such call in a row moves it to 40.
    if (still < n && still <= unstableFrom_) {
        unstableFrom_ = still;
        quietFrames_ = 0;
    } else if (++quietFrames_ > kQuietFramesToGrow) {
        unstableFrom_ = still;
        quietFrames_ = 0;
        changesInside_ = 0;
    }
    return still;
}

size_t StillLayer::growTo(size_t still) const {
    const size_t stable = std::min(still, unstableFrom_);
    return stable <= held() || stable < kMinCommands ? 0 : stable;
}

bool StillLayer::begins(const std::vector<DrawCommand>& frame) const {
    return !commands_.empty() && commands_.size() <= frame.size() &&
           std::equal(commands_.begin(), commands_.end(), frame.begin());
}

SDL_Texture* StillLayer::start(SDL_Renderer* renderer, int w, int h) {
    // Cleared before anything is drawn, so no frame can match a half-made picture. An existing
    // texture is returned whatever w and h are, so a new size needs drop first.
    commands_.clear();
    copyHeld_ = 0;
    changesInside_ = 0;
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture_) return nullptr;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);  // copied 1:1 under the rest
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
    return texture_;
}

void StillLayer::hold(const std::vector<DrawCommand>& frame, size_t count) {
    commands_.assign(frame.begin(), frame.begin() + long(std::min(count, frame.size())));
}

void StillLayer::changedInside(const std::vector<DrawCommand>& frame, size_t from) {
    hold(frame, commands_.size());
    ++changesInside_;
    // The copy shows the commands before copyHeld_: with 12 held, a change at 8 makes it stale,
    // one at 12 does not.
    if (from < copyHeld_) copyHeld_ = 0;
}

void StillLayer::keepCopyBeforeGrowing(SDL_Renderer* renderer) {
    // Stays 0 until the copy is complete, so an early return leaves goBack nothing to use.
    copyHeld_ = 0;
    if (!texture_ || commands_.empty()) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
    if (!copy_) {
        copy_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!copy_) return;
        SDL_SetTextureBlendMode(copy_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(copy_, SDL_ScaleModeNearest);
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, copy_);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, target);
    copyHeld_ = commands_.size();
}

bool StillLayer::goBack(SDL_Renderer* renderer, const std::vector<DrawCommand>& frame) {
    // The copy's commands are the first copyHeld_ of commands_, so comparing those is enough.
    if (!copy_ || !texture_ || copyHeld_ == 0 || copyHeld_ > commands_.size() || copyHeld_ > frame.size() ||
        !std::equal(commands_.begin(), commands_.begin() + long(copyHeld_), frame.begin()))
        return false;
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, texture_);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, copy_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, target);
    // copyHeld_ is kept, as the copy still matches and can serve again.
    commands_.resize(copyHeld_);
    changesInside_ = 0;
    return true;
}

void StillLayer::drop() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (copy_) SDL_DestroyTexture(copy_);
    texture_ = copy_ = nullptr;
    commands_.clear();
    copyHeld_ = 0;
}

}  // namespace cz
