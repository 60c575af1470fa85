#pragma once
// Small value types shared by every layer: positions, sizes, colours, rectangles.
// World units are design pixels of the 1024 x 768 landscape view, origin bottom-left, y up.

#include <cmath>

namespace cz {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
};

/// Linear interpolation from a to b; t in 0..1.
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

/// RGBA colour, each component 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static Color rgb255(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    bool operator==(const Color&) const = default;
};

/// Axis-aligned rectangle: x, y of its bottom-left corner, width and height.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    Rect intersect(const Rect& o) const {
        float x0 = std::fmax(x, o.x), y0 = std::fmax(y, o.y);
        float x1 = std::fmin(x + w, o.x + o.w), y1 = std::fmin(y + h, o.y + o.h);
        return {x0, y0, std::fmax(0.f, x1 - x0), std::fmax(0.f, y1 - y0)};
    }
    bool operator==(const Rect&) const = default;
};

constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 768;

}  // namespace cz
