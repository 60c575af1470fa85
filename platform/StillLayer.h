#pragma once
// The still layer: the picture of the part of the view that stays the same, drawn once. It holds
// the first commands of a frame (the still background, tiles and frames); a frame that begins
// with exactly those commands starts from a copy of it and draws only the rest, so an animated
// frame pays for what moves (and what is drawn above it). Commands equal only when they draw the
// same pixels: texture ids are never reused, and pictures remade for another scale come with a
// new layer.
//
// Whether it grows, and over what, is decided by counting frames and changes, never by timing
// them: a slow tablet takes the same path as a fast desktop.

#include <SDL.h>

#include <vector>

#include "DrawList.h"

namespace cz {

class StillLayer {
public:
    /// A layer of fewer commands (the clear alone) saves nothing.
    static constexpr size_t kMinCommands = 2;
    /// A command that changed this many frames ago no longer keeps the layer from growing over it.
    static constexpr int kQuietFramesToGrow = 30;
    /// Changes inside the layer (each drawn twice: in the layer and in the view) within the quiet
    /// frames before the layer is made again up to the part that keeps changing.
    static constexpr int kChangesInsideBeforeRemake = 2;

    ~StillLayer() { drop(); }

    /// Follows which commands of the frames change lately; returns how many of `now`'s first
    /// commands equal `before`'s.
    size_t track(const std::vector<DrawCommand>& now, const std::vector<DrawCommand>& before);
    /// How many commands the layer should hold now that `still` of them are unchanged: more than
    /// it holds (it grows over what stayed the same lately, not over what changes every few
    /// frames), or 0 when it stays as it is.
    size_t growTo(size_t still) const;

    size_t held() const { return commands_.size(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    /// Whether `frame` begins with the commands the layer holds (and holds some).
    bool begins(const std::vector<DrawCommand>& frame) const;
    SDL_Texture* texture() const { return texture_; }

    /// The layer's texture for a new picture (made for a view of `w` x `h` when there is none);
    /// it holds no command until `hold`. Null when it cannot be made.
    SDL_Texture* start(SDL_Renderer* renderer, int w, int h);
    /// The layer now shows the first `count` commands of `frame`.
    void hold(const std::vector<DrawCommand>& frame, size_t count);
    /// A change inside the layer, from its command `from` on, was drawn into it: it now shows
    /// `frame`'s first commands (the copy kept before its last growth goes where it held them).
    void changedInside(const std::vector<DrawCommand>& frame, size_t from);
    /// Keeps a copy of the layer as it is, before it grows: where the commands it grew over
    /// change again (a song's next line over a still screen), the layer goes back to the copy
    /// (goBack) rather than being drawn again from the first command.
    void keepCopyBeforeGrowing(SDL_Renderer* renderer);
    /// Makes the layer the copy kept before its last growth, where `frame` begins with the copy's
    /// commands; false (and the layer as it was) where there is none or it does not.
    bool goBack(SDL_Renderer* renderer, const std::vector<DrawCommand>& frame);
    size_t heldByCopy() const { return copyHeld_; }
    bool keepsChangingInside() const { return changesInside_ >= kChangesInsideBeforeRemake; }
    /// Holds nothing any more (its textures are kept for the next).
    void forget() {
        commands_.clear();
        copyHeld_ = 0;
    }
    /// Frees the texture too.
    void drop();
    void shrink() { commands_.shrink_to_fit(); }

private:
    SDL_Texture* texture_ = nullptr;
    std::vector<DrawCommand> commands_;
    // The layer before its last growth: the picture of the first `copyHeld_` commands (0: none).
    SDL_Texture* copy_ = nullptr;
    size_t copyHeld_ = 0;
    // The earliest command that changed lately, and the frames since it last did.
    size_t unstableFrom_ = 0;
    int quietFrames_ = 0;
    int changesInside_ = 0;
};

}  // namespace cz
