#pragma once
// PNG pictures with libpng, decoded straight into the renderer's pixel format (ARGB8888): no
// conversion pass after decoding, and no SDL_image with the TIFF, WebP and JPEG libraries it
// brings to every start.

#include <string>

#include "engine/Devices.h"

struct SDL_Surface;

namespace cz {

/// The picture in `encoded` as an ARGB8888 surface (the caller frees it), or null when it is no
/// PNG file or a broken one.
SDL_Surface* decodePng(const Bytes& encoded);
/// The picture's size in pixels from the header of a PNG file, without decoding it; false when
/// the data does not start like a PNG file.
bool readPngSize(const Bytes& encoded, int& width, int& height);
/// Writes an RGB24 surface to a PNG file. Returns an error message, or "".
std::string writePng(SDL_Surface* rgb24, const std::string& path);

}  // namespace cz
