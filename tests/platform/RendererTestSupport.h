#pragma once
// What the renderer's tests share: a renderer drawing into a plain surface (SDL's software
// renderer, no window and no video driver), and PNG pictures made on the spot.

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/Devices.h"
#include "platform/SdlRenderer.h"

namespace cz::test {

inline Bytes readFontFile(const std::string& name) {
    std::ifstream in("/usr/share/fonts/truetype/andika/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// PNG bytes of a surface, which it frees.
inline Bytes encodePng(SDL_Surface* s) {
    Bytes buffer(size_t(s->w) * size_t(s->h) * 5 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    IMG_SavePNG_RW(s, rw, 0);
    buffer.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buffer;
}

/// PNG bytes of a `w` x `h` picture whose pixel (x, y) is `rgba(x, y)` (0xRRGGBBAA).
inline Bytes makePicture(int w, int h, const std::function<Uint32(int, int)>& rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)] = rgba(x, y);
    return encodePng(s);
}

/// An SdlRenderer over SDL's software renderer drawing into a surface of the window's size.
struct SurfaceRenderer {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;

    SurfaceRenderer(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<SdlRenderer>(nullptr, sdl, readFontFile("Andika-Regular.ttf"),
                                                 readFontFile("Andika-Bold.ttf"));
    }
    ~SurfaceRenderer() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SurfaceRenderer(const SurfaceRenderer&) = delete;
    SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

    SdlRenderer& operator*() { return *renderer; }
    SdlRenderer* operator->() { return renderer.get(); }
    /// The window's pixel (ARGB) as last presented.
    Uint32 at(int x, int y) const {
        return static_cast<const Uint32*>(surface->pixels)[size_t(y) * size_t(surface->pitch / 4) + size_t(x)];
    }
};

}  // namespace cz::test
