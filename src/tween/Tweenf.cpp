/*
 * Turns a progress into an eased value and runs tweens on it. Each formula is written once in the
 * unnamed namespace, and the public functions wrap it with or without limiting the progress.
 * GetTweenFunction picks a wrapper by kind from one of two tables and keeps it in a cache. Update
 * passes that function to the shared tween loop, which feeds it the progress frame by frame.
 */
#include "tween/Tweenf.h"

#include <array>
#include <cmath>
#include <utility>

#include "tween/TweenLoop.h"

namespace {

constexpr float kPi = 3.1415927f;
// The Back overshoot 1.70158; its In-Out form scales it by 1.525.
constexpr float kBackIn = 1.70158f;
// One more than the overshoot, so the bracket in BackIn is 2.70158 - 1.70158 = 1 at t = 1 and the
// curve lands on b.
constexpr float kBackInPlusOne = 2.70158f;
constexpr float kBackInOut = 2.5949095f;
// One more than its partner for the same reason: the bracket is 1 at u = 1, where the halves join.
constexpr float kBackInOutPlusOne = 3.5949095f;

// Comparisons leave a progress that is not a number as it is.
float Clamp01(float t) {
  if (t < 0.0f) return 0.0f;
  if (t > 1.0f) return 1.0f;
  return t;
}

float Pow2(float x) { return std::pow(2.0f, x); }

// The formulas, on the progress as given.
float QuadIn(float a, float b, float t) {
  // c is the whole change, so a factor running from 0 to 1 carries the value from a to b. The
  // formulas below share this shape.
  float c = b - a;
  return c * (t * t) + a;
}
float QuadOut(float a, float b, float t) {
  float c = b - a;
  // -t * (t - 2) equals 1 - (1 - t)^2: halfway it is 0.75, where QuadIn has 0.25.
  return -c * t * (t - 2.0f) + a;
}
float QuadInOut(float a, float b, float t) {
  float c = b - a;
  float u = 2.0f * t;
  // u runs from 0 to 2, one unit for each half. At u = 1 the second half gives -(c / 2) * (0 - 1),
  // which is c / 2, so the curve has no jump.
  if (u < 1.0f) return (c / 2.0f) * (u * u) + a;
  return -(c / 2.0f) * ((u - 1.0f) * (u - 3.0f) - 1.0f) + a;
}
float CubicIn(float a, float b, float t) {
  float c = b - a;
  return c * (t * t * t) + a;
}
float CubicOut(float a, float b, float t) {
  float c = b - a;
  // s runs from -1 to 0 and its cube keeps the sign, so adding 1 gives a rise from 0 to 1.
  float s = t - 1.0f;
  return c * (s * s * s + 1.0f) + a;
}
float CubicInOut(float a, float b, float t) {
  float c = b - a;
  float u = 2.0f * t;
  if (u < 1.0f) return (c / 2.0f) * (u * u * u) + a;
  float s = u - 2.0f;
  return (c / 2.0f) * (s * s * s + 2.0f) + a;
}
float QuartIn(float a, float b, float t) {
  float c = b - a;
  return c * (t * t * t * t) + a;
}
float QuartOut(float a, float b, float t) {
  float c = b - a;
  float s = t - 1.0f;
  // An even power loses the sign of s and falls from 1 to 0, hence the subtraction and the negated
  // c. At t = 0.5 the factor is 1 - 0.0625 = 0.9375.
  return -c * (s * s * s * s - 1.0f) + a;
}
float QuartInOut(float a, float b, float t) {
  float c = b - a;
  float u = 2.0f * t;
  if (u < 1.0f) return (c / 2.0f) * (u * u * u * u) + a;
  float s = u - 2.0f;
  // The bracket goes from -1 at u = 1 to -2 at u = 2, which takes the value from the midpoint to
  // b.
  return -(c / 2.0f) * (s * s * s * s - 2.0f) + a;
}
float QuintIn(float a, float b, float t) {
  float c = b - a;
  return c * (t * t * t * t * t) + a;
}
float QuintOut(float a, float b, float t) {
  float c = b - a;
  float s = t - 1.0f;
  return c * (s * s * s * s * s + 1.0f) + a;
}
float QuintInOut(float a, float b, float t) {
  float c = b - a;
  float u = 2.0f * t;
  if (u < 1.0f) return (c / 2.0f) * (u * u * u * u * u) + a;
  float s = u - 2.0f;
  return (c / 2.0f) * (s * s * s * s * s + 2.0f) + a;
}
float SineIn(float a, float b, float t) {
  float c = b - a;
  return c - c * std::cos(t * kPi * 0.5f) + a;
}
float SineOut(float a, float b, float t) {
  float c = b - a;
  return c * std::sin(t * kPi * 0.5f) + a;
}
float SineInOut(float a, float b, float t) {
  float c = b - a;
  // Half a turn takes the cosine from 1 to -1, so the bracket runs from 0 to -2 and the factor
  // from 0 to 1.
  return -(c / 2.0f) * (std::cos(t * kPi) - 1.0f) + a;
}
float ExpoIn(float a, float b, float t) {
  float c = b - a;
  return c * Pow2(10.0f * (t - 1.0f)) + a;
}
float ExpoOut(float a, float b, float t) {
  float c = b - a;
  // Here the start is exact and the end falls short: t = 1 gives 1 - 1/1024 of the change.
  return c * (1.0f - Pow2(-10.0f * t)) + a;
}
float ExpoInOut(float a, float b, float t) {
  float c = b - a;
  float u = 2.0f * t;
  // Both halves give c / 2 at u = 1. Each end is off by 1/2048 of the change, half the gap of the
  // one-sided forms.
  if (u < 1.0f) return (c / 2.0f) * Pow2(10.0f * (u - 1.0f)) + a;
  return (c / 2.0f) * (2.0f - Pow2(-10.0f * (u - 1.0f))) + a;
}
float CircIn(float a, float b, float t) {
  float c = b - a;
  // The root needs t between -1 and 1. At t = 0.6 it is 0.8, so 0.2 of the change is done.
  return -c * (std::sqrt(1.0f - t * t) - 1.0f) + a;
}
float CircOut(float a, float b, float t) {
  float c = b - a;
  float s = t - 1.0f;
  // The root needs s between -1 and 1, so the unclamped form has values for t from 0 to 2.
  return c * std::sqrt(1.0f - s * s) + a;
}
float CircInOut(float a, float b, float t) {
  float c = b - a;
  float u = 2.0f * t;
  // The two roots together cover t from -0.5 to 1.5.
  if (u < 1.0f) return -(c / 2.0f) * (std::sqrt(1.0f - u * u) - 1.0f) + a;
  float s = u - 2.0f;
  return (c / 2.0f) * (std::sqrt(1.0f - s * s) + 1.0f) + a;
}
float BackIn(float a, float b, float t) {
  float c = b - a;
  // The bracket is negative until t is about 0.63, so the value first backs away from b: t = 0.5
  // gives 0.25 * (1.35079 - 1.70158), about -0.088 of the change.
  return c * (t * t) * (kBackInPlusOne * t - kBackIn) + a;
}
float BackOut(float a, float b, float t) {
  float c = b - a;
  float s = t - 1.0f;
  // The mirror of BackIn: at t = 0.5 the value is already past b, at about 1.088 of the change.
  return c * ((s * s) * (kBackInPlusOne * s + kBackIn) + 1.0f) + a;
}
float BackInOut(float a, float b, float t) {
  float c = b - a;
  float u = 2.0f * t;
  if (u < 1.0f) return (c / 2.0f) * (u * u) * (kBackInOutPlusOne * u - kBackInOut) + a;
  float s = u - 2.0f;
  return (c / 2.0f) * ((s * s) * (kBackInOutPlusOne * s + kBackInOut) + 2.0f) + a;
}

float LinearUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float LinearClamped(float a, float b, float t) { return LinearUnclamped(a, b, Clamp01(t)); }

using Formula = float (*)(float, float, float);
// These bounds also size the tables. A kind added to TweenfType needs an entry at its own index; a
// missing last entry would compile as a null pointer.
constexpr int kLastClamped = static_cast<int>(TweenfType::BackEaseInOut);
constexpr int kLastUnclamped = static_cast<int>(TweenfType::CircularEaseInOut);

// Indexed by kind; Linear (0) has no function of its own.
constexpr std::array<Formula, kLastClamped + 1> kClampedForms = {
    nullptr,
    &Tweenf::QuadraticEaseIn, &Tweenf::QuadraticEaseOut, &Tweenf::QuadraticEaseInOut,
    &Tweenf::CubicEaseIn,     &Tweenf::CubicEaseOut,     &Tweenf::CubicEaseInOut,
    &Tweenf::QuarticEaseIn,   &Tweenf::QuarticEaseOut,   &Tweenf::QuarticEaseInOut,
    &Tweenf::QuinticEaseIn,   &Tweenf::QuinticEaseOut,   &Tweenf::QuinticEaseInOut,
    &Tweenf::SineEaseIn,      &Tweenf::SineEaseOut,      &Tweenf::SineEaseInOut,
    &Tweenf::ExpoEaseIn,      &Tweenf::ExpoEaseOut,      &Tweenf::ExpoEaseInOut,
    &Tweenf::CircularEaseIn,  &Tweenf::CircularEaseOut,  &Tweenf::CircularEaseInOut,
    &Tweenf::BackEaseIn,      &Tweenf::BackEaseOut,      &Tweenf::BackEaseInOut,
};
// Ends before the three Back kinds. The order must otherwise match the table above, as the same
// kind indexes both.
constexpr std::array<Formula, kLastUnclamped + 1> kUnclampedForms = {
    nullptr,
    &Tweenf::QuadraticEaseInUnclamped, &Tweenf::QuadraticEaseOutUnclamped,
    &Tweenf::QuadraticEaseInOutUnclamped,
    &Tweenf::CubicEaseInUnclamped,     &Tweenf::CubicEaseOutUnclamped,
    &Tweenf::CubicEaseInOutUnclamped,
    &Tweenf::QuarticEaseInUnclamped,   &Tweenf::QuarticEaseOutUnclamped,
    &Tweenf::QuarticEaseInOutUnclamped,
    &Tweenf::QuinticEaseInUnclamped,   &Tweenf::QuinticEaseOutUnclamped,
    &Tweenf::QuinticEaseInOutUnclamped,
    &Tweenf::SineEaseInUnclamped,      &Tweenf::SineEaseOutUnclamped,
    &Tweenf::SineEaseInOutUnclamped,
    &Tweenf::ExpoEaseInUnclamped,      &Tweenf::ExpoEaseOutUnclamped,
    &Tweenf::ExpoEaseInOutUnclamped,
    &Tweenf::CircularEaseInUnclamped,  &Tweenf::CircularEaseOutUnclamped,
    &Tweenf::CircularEaseInOutUnclamped,
};

}  // namespace

// Defines the clamped and unclamped members over one formula, so the two agree within 0..1. The
// Back kinds are written out below because they have no unclamped member.
#define LNF_TWEENF_FORMS(Name, Formula)                                                     \
  float Tweenf::Name(float a, float b, float t) { return Formula(a, b, Clamp01(t)); }     \
  float Tweenf::Name##Unclamped(float a, float b, float t) { return Formula(a, b, t); }

LNF_TWEENF_FORMS(QuadraticEaseIn, QuadIn)
LNF_TWEENF_FORMS(QuadraticEaseOut, QuadOut)
LNF_TWEENF_FORMS(QuadraticEaseInOut, QuadInOut)
LNF_TWEENF_FORMS(CubicEaseIn, CubicIn)
LNF_TWEENF_FORMS(CubicEaseOut, CubicOut)
LNF_TWEENF_FORMS(CubicEaseInOut, CubicInOut)
LNF_TWEENF_FORMS(QuarticEaseIn, QuartIn)
LNF_TWEENF_FORMS(QuarticEaseOut, QuartOut)
LNF_TWEENF_FORMS(QuarticEaseInOut, QuartInOut)
LNF_TWEENF_FORMS(QuinticEaseIn, QuintIn)
LNF_TWEENF_FORMS(QuinticEaseOut, QuintOut)
LNF_TWEENF_FORMS(QuinticEaseInOut, QuintInOut)
LNF_TWEENF_FORMS(SineEaseIn, SineIn)
LNF_TWEENF_FORMS(SineEaseOut, SineOut)
LNF_TWEENF_FORMS(SineEaseInOut, SineInOut)
LNF_TWEENF_FORMS(ExpoEaseIn, ExpoIn)
LNF_TWEENF_FORMS(ExpoEaseOut, ExpoOut)
LNF_TWEENF_FORMS(ExpoEaseInOut, ExpoInOut)
LNF_TWEENF_FORMS(CircularEaseIn, CircIn)
LNF_TWEENF_FORMS(CircularEaseOut, CircOut)
LNF_TWEENF_FORMS(CircularEaseInOut, CircInOut)

#undef LNF_TWEENF_FORMS

float Tweenf::BackEaseIn(float a, float b, float t) { return BackIn(a, b, Clamp01(t)); }
float Tweenf::BackEaseOut(float a, float b, float t) { return BackOut(a, b, Clamp01(t)); }
float Tweenf::BackEaseInOut(float a, float b, float t) { return BackInOut(a, b, Clamp01(t)); }

Tweenf::TweenFunc Tweenf::GetTweenFunction(TweenfType tweenType, bool clamped) {
  const int kind = static_cast<int>(tweenType);
  // The upper bound depends on the form: kind 22 passes when clamped and becomes linear when not.
  // Stopping 0 here also keeps the null first table entry from being used.
  if (kind < 1 || kind > (clamped ? kLastClamped : kLastUnclamped))
    return clamped ? TweenFunc(&LinearClamped) : TweenFunc(&LinearUnclamped);
  // Filled on the first lookup of each kind and form, kept for the run.
  static std::array<TweenFunc, kLastClamped + 1> clampedCache;
  // Slots are filled without a lock, so lookups belong on one thread.
  static std::array<TweenFunc, kLastUnclamped + 1> unclampedCache;
  // A reference, so that the assignment below fills the cache itself.
  TweenFunc& slot = clamped ? clampedCache[kind] : unclampedCache[kind];
  if (!slot) slot = clamped ? kClampedForms[kind] : kUnclampedForms[kind];
  return slot;
}

TweenfSequence Tweenf::GetEnumerable(float duration, TweenfType tweenType, bool unclamped,
                                     bool ignoreTimeScale) {
  return TweenfSequence(duration, tweenType, unclamped, ignoreTimeScale);
}

engine::Routine Tweenf::Update(std::function<void(float)> callback, float duration,
                               TweenfType tweenType, bool unclamped, bool ignoreTimeScale) {
  // From 0 to 1 the eased value is the eased progress itself.
  return Update(std::move(callback), duration, 0.0f, 1.0f, tweenType, unclamped, ignoreTimeScale);
}

engine::Routine Tweenf::Update(std::function<void(float)> callback, float duration, float from,
                               float to, TweenfType tweenType, bool unclamped,
                               bool ignoreTimeScale) {
  // The lookup asks for clamped, the caller for unclamped, hence the negation. An unclamped Back
  // kind therefore runs as a linear tween.
  TweenFunc easing = GetTweenFunction(tweenType, !unclamped);
  // There is no target object to watch, so the tween counts as alive throughout and its start
  // value is an unused 0. Whatever the callback refers to must outlive the routine. A duration of
  // 0 skips the easing and makes the single call callback(to).
  return LnF::Tween::RunTween(
      duration, ignoreTimeScale, [] { return true; }, [] { return 0; },
      [callback, easing, from, to](int, float progress) { callback(easing(from, to, progress)); },
      [callback, to](int) { callback(to); });
}
