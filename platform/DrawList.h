#pragma once
// The frame's draw list: every drawing call of a frame, in target pixels, kept so that a frame
// can be compared with the one before (an unchanged frame is not drawn again; a changed one may be
// drawn only where it changed) and played into any texture.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/Devices.h"

namespace cz {

/// Where the design view sits in the window, in window pixels.
struct ViewLayout {
    int outputW = 0, outputH = 0;  // the window's drawable size
    int targetW = 1, targetH = 1;  // the view's picture: the design view times the scale
    float scale = 1;               // target pixels per design pixel
    int offsetX = 0, offsetY = 0;  // top-left corner of the view in the window (letterbox bars)
    bool operator==(const ViewLayout&) const = default;
};

/// One drawing call of a frame.
struct DrawCommand {
    enum class Kind : uint8_t { Clear, Texture, Fill, Clip, NoClip };
    Kind kind = Kind::Clear;
    TextureId texture = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // texture pixels; also the clip rectangle
    float x = 0, y = 0, w = 0, h = 0;            // target pixels
    double angle = 0;                            // degrees clockwise on screen
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    bool operator==(const DrawCommand&) const = default;

    bool draws() const { return kind == Kind::Texture || kind == Kind::Fill; }
    /// A plain copy of a picture at its own size, or a fill: drawn cut by a clip, it gives the
    /// same pixels as drawn whole. A scaled or turned copy cut by a clip may sample its picture
    /// a pixel off.
    bool cutsCleanly() const {
        if (kind == Kind::Fill) return true;
        return kind == Kind::Texture && angle == 0 && flip == SDL_FLIP_NONE && float(srcW) == w && float(srcH) == h;
    }
};

/// No clip in force (a rectangle of negative width).
inline constexpr SDL_Rect kNoClip{0, 0, -1, -1};

class DrawList {
public:
    /// Starts a frame for a view of that layout, cleared to `clear`.
    void begin(const ViewLayout& layout, Color clear);
    /// A picture's `src` (in texture pixels per `srcScale` units) drawn centred at `centre` (world,
    /// y up) at `size` (negative: mirrored), turned by `rotation` degrees counter-clockwise.
    void addTexture(TextureId id, float srcScale, const Rect& src, Vec2 centre, Vec2 size, float rotation, Color tint);
    void addFill(const Rect& rect, Color color);
    void pushClip(const Rect& rect);
    void popClip();
    /// Whether the clip in force hides everything (what is drawn now is left out).
    bool clippedAway() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }

    std::vector<DrawCommand>& commands() { return commands_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    /// The clip in force at each command (kNoClip where none is), found again for this frame.
    const std::vector<SDL_Rect>& activeClips();
    /// The clip in force when the command at `index` is played (kNoClip: none).
    SDL_Rect clipBefore(size_t index) const;
    /// The target pixels a command may touch (a little wider, never narrower), within `clip` and the view.
    static SDL_Rect touched(const DrawCommand& c, const SDL_Rect& clip, int viewW, int viewH);
    /// Gives back the room of a long frame's list.
    void shrink() { commands_.shrink_to_fit(); }

private:
    float toTargetX(float x) const { return x * layout_.targetW / kDesignWidth; }
    float toTargetY(float y) const { return (kDesignHeight - y) * layout_.targetH / kDesignHeight; }
    void recordClip();

    ViewLayout layout_;
    std::vector<DrawCommand> commands_;
    std::vector<Rect> clips_;  // world rectangles, each intersected with the one below
    std::vector<SDL_Rect> activeClips_;
};

Uint8 colourChannel(float c);

}  // namespace cz
