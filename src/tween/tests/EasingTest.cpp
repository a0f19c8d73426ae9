/*
 * Checks the easing library against equations written out independently in this code. One table
 * row per kind drives the parameterised tests, which look the easing up by number, clamped and
 * unclamped, and call the named functions where the row has them. Separate tests pin the
 * enumeration's numbers and the places where curves miss their end points, overshoot or fall back
 * to linear.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tween/Tweenf.h"

namespace {

using Formula = float (*)(float, float, float);

// The published easing equations, written out here in single precision with c
// the change b - a, for comparison with the library.
namespace eq {
constexpr float kPi = 3.1415927f;

// The form (b - a) * t + a also serves falling ranges: from 5 to -3 at t 0.5 it gives -8 * 0.5 + 5
// = 1.
float Linear(float a, float b, float t) { return (b - a) * t + a; }
float QuadIn(float a, float b, float t) { return (b - a) * t * t + a; }
float QuadOut(float a, float b, float t) { return -(b - a) * t * (t - 2) + a; }
// The in-out forms double t and use one formula per half. At t 0.5 the doubled value is 1, which
// fails the test below 1, so the second half answers: -c / 2 * (0 - 1) + a, the midpoint.
float QuadInOut(float a, float b, float t) {
  float c = b - a;
  t *= 2;
  if (t < 1) return c / 2 * t * t + a;
  t -= 1;
  return -c / 2 * (t * (t - 2) - 1) + a;
}
float CubicIn(float a, float b, float t) { return (b - a) * t * t * t + a; }
// Shifting t by 1 makes the cube run from -1 to 0, so adding 1 gives a factor from 0 to 1. At t
// 0.5 it is -0.125 + 1 = 0.875.
float CubicOut(float a, float b, float t) {
  t -= 1;
  return (b - a) * (t * t * t + 1) + a;
}
// Unlike the quadratic form, the second half shifts the doubled t by 2, so the cube runs from -1
// to 0 and the bracket from 1 to 2, which c / 2 turns into the upper half of the change.
float CubicInOut(float a, float b, float t) {
  float c = b - a;
  t *= 2;
  if (t < 1) return c / 2 * t * t * t + a;
  t -= 2;
  return c / 2 * (t * t * t + 2) + a;
}
float QuartIn(float a, float b, float t) { return (b - a) * t * t * t * t + a; }
// An even power loses the sign of the shifted t, so the fourth power falls from 1 to 0 and the
// whole term is negated. The odd powers of the cubic and quintic forms need no such negation.
float QuartOut(float a, float b, float t) {
  t -= 1;
  return -(b - a) * (t * t * t * t - 1) + a;
}
float QuartInOut(float a, float b, float t) {
  float c = b - a;
  t *= 2;
  if (t < 1) return c / 2 * t * t * t * t + a;
  t -= 2;
  return -c / 2 * (t * t * t * t - 2) + a;
}
float QuintIn(float a, float b, float t) { return (b - a) * t * t * t * t * t + a; }
float QuintOut(float a, float b, float t) {
  t -= 1;
  return (b - a) * (t * t * t * t * t + 1) + a;
}
float QuintInOut(float a, float b, float t) {
  float c = b - a;
  t *= 2;
  if (t < 1) return c / 2 * t * t * t * t * t + a;
  t -= 2;
  return c / 2 * (t * t * t * t * t + 2) + a;
}
// At t 0 the cosine is 1 and the first two terms cancel, leaving a; at t 1 it is about 0 and the
// result is about b.
float SineIn(float a, float b, float t) { return -(b - a) * cosf(t * kPi / 2) + (b - a) + a; }
float SineOut(float a, float b, float t) { return (b - a) * sinf(t * kPi / 2) + a; }
float SineInOut(float a, float b, float t) { return -(b - a) / 2 * (cosf(kPi * t) - 1) + a; }
// The factor is 2 to the power 10 * (t - 1): at t 0 it is 1/1024, not 0, so the curve starts
// slightly off a, though it meets b at t 1.
float ExpoIn(float a, float b, float t) { return (b - a) * exp2f(10 * (t - 1)) + a; }
float ExpoOut(float a, float b, float t) { return (b - a) * (-exp2f(-10 * t) + 1) + a; }
// Halving the change halves the miss at both ends, to 1/2048 of it. The halves still meet at t
// 0.5, where the second gives c / 2 * (-1 + 2).
float ExpoInOut(float a, float b, float t) {
  float c = b - a;
  t *= 2;
  if (t < 1) return c / 2 * exp2f(10 * (t - 1)) + a;
  t -= 1;
  return c / 2 * (-exp2f(-10 * t) + 2) + a;
}
// The root is real only while t lies within -1 to 1; past that sqrtf returns not a number, which
// the unclamped test expects.
float CircIn(float a, float b, float t) { return -(b - a) * (sqrtf(1 - t * t) - 1) + a; }
float CircOut(float a, float b, float t) {
  t -= 1;
  return (b - a) * sqrtf(1 - t * t) + a;
}
// Both halves are quarter circles in the doubled t, so the real range is narrower than for the
// other two circular forms: t from -0.5 to 1.5.
float CircInOut(float a, float b, float t) {
  float c = b - a;
  t *= 2;
  if (t < 1) return -c / 2 * (sqrtf(1 - t * t) - 1) + a;
  t -= 2;
  return c / 2 * (sqrtf(1 - t * t) + 1) + a;
}
constexpr float kS = 1.70158f;
// The last bracket is negative until t reaches kS / (kS + 1), about 0.63, so the curve first moves
// away from b. At t 0.42 it is about -0.1 of the change.
float BackIn(float a, float b, float t) { return (b - a) * t * t * ((kS + 1) * t - kS) + a; }
float BackOut(float a, float b, float t) {
  t -= 1;
  return (b - a) * (t * t * ((kS + 1) * t + kS) + 1) + a;
}
// Works as BackIn and BackOut joined at the midpoint, with the constant enlarged to about 2.595 to
// keep a dip of about a tenth although each half covers only half the change.
float BackInOut(float a, float b, float t) {
  float c = b - a;
  float s = kS * 1.525f;
  t *= 2;
  if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + a;
  t -= 2;
  return c / 2 * (t * t * ((s + 1) * t + s) + 2) + a;
}

// Both comparisons are false for not a number, so it passes through unchanged instead of becoming
// an end value.
float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
}  // namespace eq

// A null function pointer means that the tests check only the looked-up function for that kind.
struct KindCase {
  const char* name;
  int value;  // the kind's number
  Formula equation;
  Formula clamped;    // the library's named function, where it has one
  Formula unclamped;  // likewise
};

// GoogleTest finds this by argument-dependent lookup and prints the kind's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const KindCase& k, std::ostream* os) { *os << k.name; }

// Kinds past the 21st have no unclamped form: looked up unclamped they are linear.
const KindCase kKinds[] = {
    {"Linear", 0, eq::Linear, nullptr, nullptr},
    {"QuadraticEaseIn", 1, eq::QuadIn, Tweenf::QuadraticEaseIn, Tweenf::QuadraticEaseInUnclamped},
    {"QuadraticEaseOut", 2, eq::QuadOut, Tweenf::QuadraticEaseOut,
     Tweenf::QuadraticEaseOutUnclamped},
    {"QuadraticEaseInOut", 3, eq::QuadInOut, Tweenf::QuadraticEaseInOut,
     Tweenf::QuadraticEaseInOutUnclamped},
    {"CubicEaseIn", 4, eq::CubicIn, Tweenf::CubicEaseIn, Tweenf::CubicEaseInUnclamped},
    {"CubicEaseOut", 5, eq::CubicOut, Tweenf::CubicEaseOut, Tweenf::CubicEaseOutUnclamped},
    {"CubicEaseInOut", 6, eq::CubicInOut, Tweenf::CubicEaseInOut, Tweenf::CubicEaseInOutUnclamped},
    {"QuarticEaseIn", 7, eq::QuartIn, Tweenf::QuarticEaseIn, Tweenf::QuarticEaseInUnclamped},
    {"QuarticEaseOut", 8, eq::QuartOut, Tweenf::QuarticEaseOut, Tweenf::QuarticEaseOutUnclamped},
    {"QuarticEaseInOut", 9, eq::QuartInOut, Tweenf::QuarticEaseInOut,
     Tweenf::QuarticEaseInOutUnclamped},
    {"QuinticEaseIn", 10, eq::QuintIn, Tweenf::QuinticEaseIn, Tweenf::QuinticEaseInUnclamped},
    {"QuinticEaseOut", 11, eq::QuintOut, Tweenf::QuinticEaseOut, Tweenf::QuinticEaseOutUnclamped},
    {"QuinticEaseInOut", 12, eq::QuintInOut, Tweenf::QuinticEaseInOut,
     Tweenf::QuinticEaseInOutUnclamped},
    {"SineEaseIn", 13, eq::SineIn, Tweenf::SineEaseIn, Tweenf::SineEaseInUnclamped},
    {"SineEaseOut", 14, eq::SineOut, Tweenf::SineEaseOut, Tweenf::SineEaseOutUnclamped},
    {"SineEaseInOut", 15, eq::SineInOut, Tweenf::SineEaseInOut, Tweenf::SineEaseInOutUnclamped},
    {"ExpoEaseIn", 16, eq::ExpoIn, Tweenf::ExpoEaseIn, Tweenf::ExpoEaseInUnclamped},
    {"ExpoEaseOut", 17, eq::ExpoOut, Tweenf::ExpoEaseOut, Tweenf::ExpoEaseOutUnclamped},
    {"ExpoEaseInOut", 18, eq::ExpoInOut, Tweenf::ExpoEaseInOut, Tweenf::ExpoEaseInOutUnclamped},
    {"CircularEaseIn", 19, eq::CircIn, Tweenf::CircularEaseIn, Tweenf::CircularEaseInUnclamped},
    {"CircularEaseOut", 20, eq::CircOut, Tweenf::CircularEaseOut,
     Tweenf::CircularEaseOutUnclamped},
    {"CircularEaseInOut", 21, eq::CircInOut, Tweenf::CircularEaseInOut,
     Tweenf::CircularEaseInOutUnclamped},
    {"BackEaseIn", 22, eq::BackIn, Tweenf::BackEaseIn, nullptr},
    {"BackEaseOut", 23, eq::BackOut, Tweenf::BackEaseOut, nullptr},
    {"BackEaseInOut", 24, eq::BackInOut, Tweenf::BackEaseInOut, nullptr},
    {"Above", 25, eq::Linear, nullptr, nullptr},
    {"Negative", -1, eq::Linear, nullptr, nullptr},
};

// The enumeration's numbers, named as the game's data names them.
const std::pair<TweenfType, int> kNumbers[] = {
    {TweenfType::Linear, 0},           {TweenfType::QuadraticEaseIn, 1},
    {TweenfType::QuadraticEaseOut, 2}, {TweenfType::QuadraticEaseInOut, 3},
    {TweenfType::CubicEaseIn, 4},      {TweenfType::CubicEaseOut, 5},
    {TweenfType::CubicEaseInOut, 6},   {TweenfType::QuarticEaseIn, 7},
    {TweenfType::QuarticEaseOut, 8},   {TweenfType::QuarticEaseInOut, 9},
    {TweenfType::QuinticEaseIn, 10},   {TweenfType::QuinticEaseOut, 11},
    {TweenfType::QuinticEaseInOut, 12}, {TweenfType::SineEaseIn, 13},
    {TweenfType::SineEaseOut, 14},     {TweenfType::SineEaseInOut, 15},
    {TweenfType::ExpoEaseIn, 16},      {TweenfType::ExpoEaseOut, 17},
    {TweenfType::ExpoEaseInOut, 18},   {TweenfType::CircularEaseIn, 19},
    {TweenfType::CircularEaseOut, 20}, {TweenfType::CircularEaseInOut, 21},
    {TweenfType::BackEaseIn, 22},      {TweenfType::BackEaseOut, 23},
    {TweenfType::BackEaseInOut, 24},
};

// Covers below the range, both ends, the switch point of the in-out forms and above the range.
const float kProgress[] = {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f};
// The last range falls, so a sign error in the change b - a would show.
const std::pair<float, float> kRanges[] = {{0.0f, 1.0f}, {2.0f, 10.0f}, {5.0f, -3.0f}};

// Where an unclamped Circular curve leaves the real numbers.
bool OutsideCircle(int kind, float t) {
  // Each bound is where the term under the root turns negative. Kind 20 squares t - 1, so t must
  // stay within 0 to 2; kind 21 squares 2t in the first half and 2t - 2 in the second.
  switch (kind) {
    case 19: return t < -1 || t > 1;
    case 20: return t < 0 || t > 2;
    case 21: return t < -0.5f || t > 1.5f;
    default: return false;
  }
}

class EasingTableTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(EasingTableTest, ClampedFormMatchesTheEquationOnTheClampedProgress) {
  const KindCase& k = GetParam();
  Tweenf::TweenFunc looked = Tweenf::GetTweenFunction(static_cast<TweenfType>(k.value), true);
  for (auto [a, b] : kRanges) {
    for (float t : kProgress) {
      SCOPED_TRACE(testing::Message() << "a " << a << " b " << b << " t " << t);
      float expected = k.equation(a, b, eq::Clamp01(t));
      // FloatEq never matches not a number, so this check tells a bad expectation apart from a bad
      // library result.
      EXPECT_FALSE(std::isnan(expected));
      EXPECT_THAT(looked(a, b, t), testing::FloatEq(expected));
      if (k.clamped) {
        EXPECT_THAT(k.clamped(a, b, t), testing::FloatEq(expected));
      }
    }
  }
}

// The equation is evaluated on the raw progress, so t 2 must run past b: QuadIn from 0 to 1 gives
// 4. Kinds without an unclamped form must give the linear 2.
TEST_P(EasingTableTest, UnclampedFormContinuesTheCurveAndBackIsLinear) {
  const KindCase& k = GetParam();
  bool hasForm = k.value >= 1 && k.value <= 21;
  Tweenf::TweenFunc looked = Tweenf::GetTweenFunction(static_cast<TweenfType>(k.value), false);
  for (auto [a, b] : kRanges) {
    for (float t : kProgress) {
      SCOPED_TRACE(testing::Message() << "a " << a << " b " << b << " t " << t);
      float expected = hasForm ? k.equation(a, b, t) : eq::Linear(a, b, t);
      // Checks the expectation itself first, so that a circular kind is not a number exactly where
      // its root has no real value, and no other kind is.
      EXPECT_EQ(std::isnan(expected), OutsideCircle(k.value, t));
      // The NaN-sensitive matcher counts two not-a-number values as equal, which plain FloatEq
      // would reject.
      EXPECT_THAT(looked(a, b, t), testing::NanSensitiveFloatEq(expected));
      if (k.unclamped) {
        EXPECT_THAT(k.unclamped(a, b, t), testing::NanSensitiveFloatEq(expected));
      }
    }
  }
}

// Clamping must not turn an undefined progress into 0 or 1, and the in-out forms must not lose it
// when they choose a half.
TEST_P(EasingTableTest, ProgressThatIsNotANumberStaysSo) {
  const KindCase& k = GetParam();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (bool clamped : {true, false}) {
    EXPECT_TRUE(std::isnan(Tweenf::GetTweenFunction(static_cast<TweenfType>(k.value), clamped)(0, 1, nan)))
        << (clamped ? "clamped" : "unclamped");
  }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, EasingTableTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(EasingTest, KindsHaveTheirNumbers) {
  for (auto [kind, number] : kNumbers) EXPECT_EQ(static_cast<int>(kind), number);
  // Fixes the storage size too, since the type's underlying integer is 32 bits wide.
  EXPECT_EQ(sizeof(TweenfType), 4u);
}

// Exact comparison is possible because these curves meet their ends without rounding here. Unknown
// kinds clamp as well, while unclamped Linear carries on to 10 * -3 = -30.
TEST(EasingTest, ClampedFormsHoldTheirEndValuesOutsideTheRange) {
  EXPECT_EQ(Tweenf::QuadraticEaseIn(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(Tweenf::CubicEaseOut(0, 10, -2), 0.0f);
  EXPECT_EQ(Tweenf::GetTweenFunction(static_cast<TweenfType>(25), true)(0, 10, 3), 10.0f);
  EXPECT_EQ(Tweenf::GetTweenFunction(static_cast<TweenfType>(-1), true)(0, 10, -3), 0.0f);
  EXPECT_EQ(Tweenf::GetTweenFunction(TweenfType::Linear, false)(0, 10, -3), -30.0f);
}

TEST(EasingTest, ExpoKindsMissTheirEndPointsByExactPowersOfTwo) {
  struct Case {
    const char* name;
    Formula f;
    float t;
    float fraction;  // of b - a, exact in binary
  } cases[] = {
      {"in at 0", Tweenf::ExpoEaseIn, 0, 1.0f / 1024},
      {"out at 1", Tweenf::ExpoEaseOut, 1, 0.9990234375f},
      {"in-out at 0", Tweenf::ExpoEaseInOut, 0, 0.00048828125f},
      {"in-out at 1", Tweenf::ExpoEaseInOut, 1, 0.99951171875f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.f(0, 1, c.t), c.fraction) << c.name;
    // The miss scales with the change: the in form from 2 to 10 starts at 2 + 8/1024 = 2.0078125,
    // which a float holds exactly.
    EXPECT_EQ(c.f(2, 10, c.t), 2 + 8 * c.fraction) << c.name;
  }
}

// Clamping limits the progress, not the result. The sampled points lie near the turning points of
// the curves, and the tolerance allows for the rounded peak values.
TEST(EasingTest, BackOvershootsThoughTheProgressIsClamped) {
  struct Case {
    const char* name;
    TweenfType kind;
    float t;
    float peak;
  } cases[] = {
      {"in dips", TweenfType::BackEaseIn, 0.42f, -0.1f},
      {"out rises", TweenfType::BackEaseOut, 0.58f, 1.1f},
      {"in-out dips", TweenfType::BackEaseInOut, 0.24f, -0.1f},
      {"in-out rises", TweenfType::BackEaseInOut, 0.76f, 1.1f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Tweenf::GetTweenFunction(c.kind, true)(0, 1, c.t), c.peak, 0.001f) << c.name;
  }
  // The ends of the clamped range are met exactly.
  EXPECT_EQ(Tweenf::BackEaseOut(0, 1, 5), 1.0f);
  EXPECT_EQ(Tweenf::BackEaseIn(0, 1, -5), 0.0f);
}

TEST(EasingTest, UnclampedBackRequestEasesLinearly) {
  for (TweenfType kind : {TweenfType::BackEaseIn, TweenfType::BackEaseOut, TweenfType::BackEaseInOut}) {
    Tweenf::TweenFunc f = Tweenf::GetTweenFunction(kind, false);
    // A real BackEaseIn would be near -1 here, so 4.2 shows that the linear fallback was used;
    // progress 2 then shows that it isn't clamped.
    EXPECT_EQ(f(0, 10, 0.42f), 10 * 0.42f);
    EXPECT_EQ(f(0, 10, 2), 20.0f);
  }
}

}  // namespace
