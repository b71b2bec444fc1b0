// A point or vector of the three-dimensional space, with the arithmetic the kinematics, the
// drawings and the tests do on it. Each operation is the plain component-by-component
// formula, so that a result is the same bit for bit wherever it is computed.
#pragma once

#include <cmath>

// A point or vector; z is the height.
struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// The sum, component by component.
constexpr Vec3 operator+(const Vec3& a, const Vec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
// The difference, component by component.
constexpr Vec3 operator-(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// The opposite vector.
constexpr Vec3 operator-(const Vec3& v) {
  return {-v.x, -v.y, -v.z};
}
// Each component times s.
constexpr Vec3 operator*(const Vec3& v, double s) {
  return {v.x * s, v.y * s, v.z * s};
}
// Each component times s.
constexpr Vec3 operator*(double s, const Vec3& v) {
  return v * s;
}
// Each component divided by d.
constexpr Vec3 operator/(const Vec3& v, double d) {
  return {v.x / d, v.y / d, v.z / d};
}
// Add b to a.
constexpr Vec3& operator+=(Vec3& a, const Vec3& b) {
  a = a + b;
  return a;
}
// Subtract b from a.
constexpr Vec3& operator-=(Vec3& a, const Vec3& b) {
  a = a - b;
  return a;
}
// Whether every component is equal (a NaN equals nothing).
constexpr bool operator==(const Vec3& a, const Vec3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The scalar product.
constexpr double Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The vector product a x b.
constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The length.
inline double Norm(const Vec3& v) {
  return std::sqrt(Dot(v, v));
}
// The vector of length 1 along v (NaN components for the zero vector).
inline Vec3 Unit(const Vec3& v) {
  return v / Norm(v);
}
