#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod of a tiny negative angle can round up to 360 itself.
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  float length = axis.magnitude();
  if (length == 0.0f) return identity();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half) / length;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  Quaternion qx = AngleAxis(xDegrees, {1, 0, 0});
  Quaternion qy = AngleAxis(yDegrees, {0, 1, 0});
  Quaternion qz = AngleAxis(zDegrees, {0, 0, 1});
  return qy * qx * qz;
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (n == 0.0f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Vector3 Quaternion::eulerAngles() const {
  // Entries of the matrix R = Ry * Rx * Rz that isolate each angle; double, since
  // asin near +-1 loses most of a float's digits.
  const double qx = x, qy = y, qz = z, qw = w;
  double m02 = 2 * (qx * qz + qw * qy);
  double m10 = 2 * (qx * qy + qw * qz);
  double m11 = 1 - 2 * (qx * qx + qz * qz);
  double m12 = 2 * (qy * qz - qw * qx);
  double m22 = 1 - 2 * (qx * qx + qy * qy);
  double sinX = std::clamp(-m12, -1.0, 1.0);
  double ax;
  double ay;
  double az;
  if (std::abs(sinX) < 0.999999) {
    ax = std::asin(sinX);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: z and y turn about the same axis; keep z at 0.
    double m00 = 1 - 2 * (qy * qy + qz * qz);
    double m20 = 2 * (qx * qz - qw * qy);
    ax = std::copysign(std::numbers::pi / 2, sinX);
    ay = std::atan2(-m20, m00);
    az = 0.0;
  }
  constexpr double toDegrees = 180.0 / std::numbers::pi;
  return {Wrap360(static_cast<float>(ax * toDegrees)), Wrap360(static_cast<float>(ay * toDegrees)),
          Wrap360(static_cast<float>(az * toDegrees))};
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  Vector3 u{q.x, q.y, q.z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

}  // namespace engine
