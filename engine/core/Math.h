/*
 * Supplies the small value types for positions, colours, rectangles and 2D transforms, along with
 * interpolation between them. Everything is passed and returned by value, and the arithmetic
 * neither clamps nor checks its input. Transforms are built from translation, rotation and scale,
 * chained by multiplication and then applied to points or directions.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Tavoro {

// Angles are given in degrees throughout the transforms; these factors convert them at the calls
// to the trigonometric functions.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Compares floats exactly, so two vectors reached by different arithmetic may differ although
  // they look the same.
  constexpr bool operator==(const Vec2&) const = default;
  // Component-wise product, used for anchors and scales.
  constexpr Vec2 Scale(Vec2 o) const { return {x * o.x, y * o.y}; }
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

// Linear RGBA in 0..1; the renderer converts to 8-bit at draw time.
struct Color {
  // Defaults to opaque white, the neutral value when colours are multiplied.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Results may leave the range 0 to 1. That lets the difference of two colours be negative, which
  // Lerp depends on.
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  // White with zero alpha rather than black, so that blending towards it from white fades without
  // darkening.
  static constexpr Color Clear() { return {1, 1, 1, 0}; }
  // Parses "#rrggbb" or "#rrggbbaa"; returns false (and leaves out alone) on anything else.
  static bool FromHex(const std::string& text, Color& out);
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner (y up)
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // All four edges count as inside, so a point on the border shared by two rectangles is in both.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform (the z of positions is kept only for ordering and is not transformed).
// | a c tx |
// | b d ty |
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // Scales first, then rotates, then moves. Turning by 90 degrees with scale (2, 1) gives about a
  // = 0, b = 2, c = -1, d = 0, so the point (1, 0) lands at (0, 2) plus the translation.
  static Affine2D TRS(Vec2 t, float rotationDeg, Vec2 s) {
    const float r = rotationDeg * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The right-hand transform acts first: parent * child takes a point from the child's space to
  // the space the parent maps into. Swapping the two gives another result as soon as rotation or
  // translation is involved.
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves the translation out, for directions and sizes that must not shift with the origin.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D Inverse() const {
    const float det = a * d - b * c;
    // A transform flattened to a line or point has no inverse; the identity is returned instead of
    // dividing by nearly zero. Callers get no sign of it.
    if (std::fabs(det) < 1e-12f) return {};
    const float id = 1.0f / det;
    Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The move is undone in the already inverted axes. For scale 2 and tx = 6, the inverse has
    // scale 0.5 and tx = -3, so 10 goes back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  // Read from where the x axis points, so a negative x scale shows up as a half turn.
  float RotationDeg() const { return std::atan2(b, a) * kRad2Deg; }
  // The lengths of the two transformed axes, hence not negative: mirroring is lost.
  Vec2 LossyScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

// t is not clamped, so values outside 0 to 1 run past the ends, as Lerp(0, 10, 1.2) gives 12.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace Tavoro
