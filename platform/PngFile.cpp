/*
 * Turns PNG bytes into an SDL surface, and a surface into a PNG file, through libpng's simplified
 * API; a picture's size alone is read straight from the first 24 bytes, without libpng.
 */
#include "PngFile.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>

namespace cz {

SDL_Surface* decodePng(const Bytes& encoded) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (encoded.empty() || !png_image_begin_read_from_memory(&image, encoded.data(), encoded.size())) return nullptr;
    // ARGB8888 is one 32-bit word per pixel: B, G, R, A in memory on little-endian machines.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    // Reading the header has filled in the width and height by now; the pixels are decoded later,
    // straight into this surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, int(image.width), int(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        // finish_read would release libpng's state itself, but this path never reaches it.
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        SDL_FreeSurface(surface);
        png_image_free(&image);
        return nullptr;
    }
    return surface;
}

bool readPngSize(const Bytes& encoded, int& width, int& height) {
    // The signature, then the IHDR chunk: its length, its name, the width and the height.
    static const Uint8 kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (encoded.size() < 24 || !std::equal(kStart, kStart + 16, encoded.begin())) return false;
    auto big = [&](size_t at) {
        // PNG stores numbers big-endian: bytes 0, 0, 1, 44 give 256 + 44 = 300.
        return Uint32(encoded[at]) << 24 | Uint32(encoded[at + 1]) << 16 | Uint32(encoded[at + 2]) << 8 | encoded[at + 3];
    };
    const Uint32 w = big(16), h = big(20);
    // On failure the caller's width and height stay untouched.
    if (w == 0 || h == 0 || w > 65535 || h > 65535) return false;
    width = int(w);
    height = int(h);
    return true;
}

std::string writePng(SDL_Surface* rgb24, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(rgb24->w);
    image.height = png_uint_32(rgb24->h);
    image.format = PNG_FORMAT_RGB;
    // The pitch is passed because SDL pads rows to 4 bytes: 3 RGB pixels fill 9 bytes of a 12-byte
    // row.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb24->pixels, rgb24->pitch, nullptr)) return "";
    return "No se pudo escribir la captura " + path + ": " + image.message;
}

}  // namespace cz
