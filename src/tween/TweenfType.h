/*
 * After Linear, the curve families take three consecutive numbers each, in the order in, out,
 * in-out: Cubic is 4, 5 and 6. Integers are cast to this type, so the numbers must not shift.
 */
#pragma once
#include <cstdint>

// The easing kinds. Values outside 1..24 are legal and ease linearly.
enum class TweenfType : int32_t {
  Linear = 0,
  QuadraticEaseIn = 1,
  QuadraticEaseOut = 2,
  QuadraticEaseInOut = 3,
  CubicEaseIn = 4,
  CubicEaseOut = 5,
  CubicEaseInOut = 6,
  QuarticEaseIn = 7,
  QuarticEaseOut = 8,
  QuarticEaseInOut = 9,
  QuinticEaseIn = 10,
  QuinticEaseOut = 11,
  QuinticEaseInOut = 12,
  SineEaseIn = 13,
  SineEaseOut = 14,
  SineEaseInOut = 15,
  ExpoEaseIn = 16,
  ExpoEaseOut = 17,
  ExpoEaseInOut = 18,
  CircularEaseIn = 19,
  CircularEaseOut = 20,
  CircularEaseInOut = 21,
  BackEaseIn = 22,
  BackEaseOut = 23,
  BackEaseInOut = 24,
};
