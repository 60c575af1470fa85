#include "StillLayer.h"

#include <algorithm>

namespace cz {

size_t StillLayer::track(const std::vector<DrawCommand>& now, const std::vector<DrawCommand>& before) {
    const size_t n = now.size();
    size_t still = 0;
    while (still < n && still < before.size() && now[still] == before[still]) ++still;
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
    commands_.clear();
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

void StillLayer::changedInside(const std::vector<DrawCommand>& frame) {
    hold(frame, commands_.size());
    ++changesInside_;
}

void StillLayer::drop() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    commands_.clear();
}

}  // namespace cz
