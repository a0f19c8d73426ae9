/*
 * Checks an animation curve through its public calls: the values between its keys, how times
 * beyond the keys wrap, and how keys are added and removed. The first two tests are tables whose
 * rows give a time and the expected value, and a failing row prints its name. A new case is a new
 * row and leaves the loops alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurveTest, HermiteValuesBetweenKeys) {
  const float inf = std::numeric_limits<float>::infinity();
  // Ease in-out at a quarter is 3 * 0.0625 - 2 * 0.015625 = 0.15625. In the span row the tangents
  // count times the 2 s between the keys: halfway, 0.125 * 4 + 0.5 * 1 + 0.125 * 2 = 1.25.
  struct Case {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;  // worked out by hand from the Hermite basis
  } cases[] = {
      {"no keys", AnimationCurve(), 3, 0},
      {"one key before", AnimationCurve({Keyframe(3, 7)}), -100, 7},
      {"one key after", AnimationCurve({Keyframe(3, 7)}), 100, 7},
      {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"linear tangents", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
      {"tangents scaled by the span", AnimationCurve({Keyframe(0, 0, 0, 2), Keyframe(2, 1, -1, 0)}), 1, 1.25f},
      {"second segment", AnimationCurve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, -1)}), 2, 0.5f},
      {"on a key", AnimationCurve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, -1)}), 1, 2},
      {"infinite tangent holds", AnimationCurve({Keyframe(0, 1, 0, inf), Keyframe(1, 5)}), 0.9f, 1},
      {"constant", AnimationCurve::Constant(0, 2, 3), 1.3f, 3},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5) << c.name;
}

TEST(AnimationCurveTest, WrapModesBeforeAndAfterTheKeys) {
  struct Case {
    const char* name;
    WrapMode pre, post;
    float time;
    float expected;
  } cases[] = {
      {"clamp after", WrapMode::Clamp, WrapMode::Clamp, 10, 4},
      {"clamp before", WrapMode::ClampForever, WrapMode::ClampForever, -3, 0},
      {"loop after", WrapMode::Clamp, WrapMode::Loop, 2.5f, 1},
      {"loop twice after", WrapMode::Clamp, WrapMode::Loop, 5, 2},
      {"loop before", WrapMode::Loop, WrapMode::Clamp, -0.5f, 3},
      {"ping-pong back", WrapMode::Clamp, WrapMode::PingPong, 3, 2},
      {"ping-pong late", WrapMode::Clamp, WrapMode::PingPong, 2.5f, 3},
      {"ping-pong before", WrapMode::PingPong, WrapMode::Clamp, -0.5f, 1},
      {"loop at infinity holds the end", WrapMode::Loop, WrapMode::Loop,
       std::numeric_limits<float>::infinity(), 4},
  };
  for (const Case& c : cases) {
    // The line runs from time 0 to 2 and gives twice the time. Loop at 2.5 reads time 0.5, so 1;
    // at -0.5 it reads 1.5, so 3. Ping-pong at 2.5 has turned back to 1.5 and gives 3.
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 4);
    curve.set_preWrapMode(c.pre);
    curve.set_postWrapMode(c.post);
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5) << c.name;
  }
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
  AnimationCurve curve;
  // AddKey returns the index at which the key ends up: time 0 goes in front of time 2, and time 1
  // between them.
  EXPECT_EQ(curve.AddKey(2, 1), 0);
  EXPECT_EQ(curve.AddKey(0, 5), 0);
  EXPECT_EQ(curve.AddKey(1, 3), 1);
  EXPECT_EQ(curve.AddKey(1, 9), -1) << "a second key at one time is refused";
  EXPECT_EQ(curve.AddKey(std::nanf(""), 1), -1);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[1].value, 3);
  curve.RemoveKey(1);
  // An index out of range removes nothing, so two keys are left.
  curve.RemoveKey(7);
  EXPECT_EQ(curve.length(), 2);
  EXPECT_FALSE(std::isnan(curve.Evaluate(std::nanf(""))));
}

}  // namespace
}  // namespace engine
