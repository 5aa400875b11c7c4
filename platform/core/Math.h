/*
 * Supplies the plain value types that engine code passes by copy, with the small operations inline
 * and the longer ones in Math.cpp. Vectors feed quaternions through an axis, Euler angles or a
 * look direction, and both feed Mat4, which places, views and projects points. Nothing here holds
 * shared state, and default values are neutral: zero vectors, white, and identity for rotations
 * and matrices. Comparisons with == are exact, so computed results usually need a tolerance.
 */
#pragma once
// Small value types for positions, rotations, colours and matrices. Column-major matrices,
// right-handed rotations, the engine's forward axis is +Z and up is +Y.

#include <array>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }

    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }
    // Returns the zero vector when the length is 1e-8 or less, instead of dividing by almost zero.
    // lookRotation relies on this to detect a missing direction.
    Vec3 normalized() const {
        float l = length();
        return l > 1e-8f ? *this / l : Vec3{};
    }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters: cross(right, up) is forward, and swapping the operands negates the result.
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}
inline Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// t is not clamped, so 1.5 goes past b by half the distance.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
// Compares squared lengths to avoid a square root; eps is therefore a distance, not a per-axis
// limit.
inline bool nearlyEqual(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return (a - b).lengthSquared() <= eps * eps;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA colour with components from 0 to 1.
struct Color {
    // Starts as opaque white, which leaves another colour unchanged when multiplied with it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// A rotation as a unit quaternion, with the vector part in x, y, z and the scalar in w. Long
// chains of products drift from unit length through rounding, and normalized() restores it.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    // Compares components, so q and -q are unequal although they rotate alike; angleBetween
    // reports about 0 for them.
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat axisAngle(Vec3 axis, float degrees);
    // Rotation by Z, then X, then Y (degrees), the usual order for game objects.
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    // Rotation whose forward (+Z) points along `forward` with `up` kept as close as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat slerp(Quat a, Quat b, float t);

    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    // The conjugate equals the inverse only at unit length, so a scaled quaternion must be
    // normalised first.
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    Vec3 eulerAngles() const; // degrees, each in [0, 360)
};

float angleBetween(Quat a, Quat b); // degrees

struct Mat4 {
    // Starting as identity matters: the builders in Math.cpp write only the entries that differ,
    // and inverse() returns this default for a singular matrix.
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // column-major

    // Columns lie one after another, so at(0, 3), the x translation, is m[12]. Indices are not
    // checked.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 rotation(Quat q);
    static Mat4 scaling(Vec3 s);
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear,
                             float zFar);
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);

    Mat4 operator*(const Mat4& o) const;
    // Applies translation and divides by w where needed; transformVector does neither, so use that
    // for directions.
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    Vec4 operator*(Vec4 v) const;
    Mat4 inverse() const;
};

// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
inline float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
float moveTowards(float current, float target, float maxDelta);

} // namespace engine
