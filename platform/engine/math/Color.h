/*
 * Represents colors in two forms that convert into each other implicitly: floats for arithmetic,
 * bytes for compact storage. Float operations do not clamp their results, so sums and products may
 * leave 0..1 and stay that way until converted. Going to bytes clamps and rounds, which loses
 * out-of-range and in-between values; coming back divides by 255. Blending in either form has a
 * Lerp that limits t and then hands over to LerpUnclamped.
 */
#pragma once
// Colors: Color (linear float RGBA, usually 0..1) and Color32 (8-bit RGBA), as in the engine.
// Plain value types: safe from any thread.
//
// Color() is opaque black (a = 1), and Color == is exact
// (use Approximately() for a tolerance).
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace engine {

// Alpha is an ordinary channel to the operators: adding two opaque colors gives alpha 2, and
// scaling one by 0.5 also halves its alpha.
struct Color {
    float r, g, b, a = 1.0f;

    constexpr Color() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps x, y, z, w to r, g, b, a in that order; explicit in both directions, so a vector never
    // turns into a color unasked.
    constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    // The engine's named colors (yellow is its (1, 0.92, 0.016), not pure (1, 1, 0)).
    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Written as byte fractions, so converting to Color32 gives exactly (255, 235, 4, 255).
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    // Black with alpha 0, unlike the default constructor's opaque black.
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Indices 0 to 3 follow the order r, g, b, a; others throw.
    constexpr float operator[](int i) const {
        switch (i) {
            case 0:
                return r;
            case 1:
                return g;
            case 2:
                return b;
            case 3:
                return a;
            default:
                throw std::out_of_range("Invalid Color index!");
        }
    }
    // Returns a reference, so assigning through the index changes the channel in place.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return r;
            case 1:
                return g;
            case 2:
                return b;
            case 3:
                return a;
            default:
                throw std::out_of_range("Invalid Color index!");
        }
    }

    // Perceived brightness (0.299 r + 0.587 g + 0.114 b).
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Leaves alpha out and may exceed 1: (2, 0.5, 0) gives 2.
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    // A t outside 0..1 extrapolates past the ends: from 0.2 to 0.6 at t = 2 gives 1.0.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Limits t, not the channels, so inputs brighter than 1 stay that bright.
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    // Every channel within Mathf::Approximately.
    static constexpr bool Approximately(const Color& x, const Color& y) {
        return Mathf::Approximately(x.r, y.r) && Mathf::Approximately(x.g, y.g) &&
               Mathf::Approximately(x.b, y.b) && Mathf::Approximately(x.a, y.a);
    }

    // "RGBA(1.000, 0.000, 0.000, 1.000)".
    std::string ToString(int decimals = 3) const {
        return detail::FormatFloats("RGBA", {r, g, b, a}, decimals);
    }

    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    // Channels can go negative, and the difference of two opaque colors has alpha 0.
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Channel-wise product (tinting).
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, const Color& x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator/(const Color& x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
    // The compound forms reuse the binary operators, so a change to those carries over here.
    constexpr Color& operator+=(const Color& o) { return *this = *this + o; }
    constexpr Color& operator-=(const Color& o) { return *this = *this - o; }
    constexpr Color& operator*=(const Color& o) { return *this = *this * o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    // Includes alpha, and a color with a NaN channel is not equal even to itself.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend std::ostream& operator<<(std::ostream& os, const Color& c) { return os << c.ToString(); }
};

// Byte form with 255 as full intensity. A value taken to Color and back returns unchanged, because
// n / 255 * 255 rounds to n again.
struct Color32 {
    std::uint8_t r, g, b, a;

    constexpr Color32() : r(0), g(0), b(0), a(255) {}
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to [0,1], times 255, rounded half to even (as the engine).
    Color32(const Color& c)  // NOLINT(google-explicit-constructor)
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Dividing by a float avoids integer division, which would turn every value below 255 into 0;
    // 128 becomes about 0.502.
    constexpr operator Color() const {  // NOLINT(google-explicit-constructor)
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    static Color32 Lerp(const Color32& x, const Color32& y, float t) {
        t = Mathf::Clamp01(t);
        return LerpUnclamped(x, y, t);
    }
    // Channels are truncated towards zero, as the engine.
    static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
        // The subtraction is done in int, so falling channels work: 200 to 100 at t = 0.25 gives
        // 175. Clamping comes before the cast to a byte, because t = 2 from 0 to 255 gives 510,
        // which would otherwise wrap instead of stopping at 255.
        auto ch = [t](std::uint8_t p, std::uint8_t q) {
            return static_cast<std::uint8_t>(Mathf::Clamp(static_cast<int>(p + (q - p) * t), 0, 255));
        };
        return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
    }

    // "RGBA(255, 0, 0, 255)".
    std::string ToString() const {
        // std::to_string promotes the bytes to int and prints numbers; streaming a uint8_t
        // directly would print a character, which is why operator<< goes through here too.
        return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
               std::to_string(a) + ")";
    }

    friend constexpr bool operator==(const Color32& x, const Color32& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend std::ostream& operator<<(std::ostream& os, const Color32& c) { return os << c.ToString(); }

private:
    // Clamping first keeps the product within 0..255, so the cast cannot wrap. 0.5 becomes 127.5
    // and rounds to 128, whereas LerpUnclamped would truncate the same value to 127.
    static std::uint8_t ToByte(float v) {
        return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
    }
};

}  // namespace engine
