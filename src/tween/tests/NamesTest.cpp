/*
 * Checks, mostly at compile time, that the UI animation namespace and the global names reach the
 * same tween library. Static assertions compare the types, and concepts test which helper calls
 * each of the two extension classes accepts. One run-time test compares a value obtained through
 * both names.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/Transform.h"
#include "engine/ui/graphics/Graphic.h"
#include "tween/TweenfExtensions.h"
#include "tween/uianimation/TweenfExtensions.h"
#include "tween/uianimation/Tweenf.h"

namespace {

namespace Utils = Framework::UI::Animation::Utils;

// The UI animation package reaches the very same library under its own name.
static_assert(std::is_same_v<Utils::Tweenf, ::Tweenf>);
static_assert(std::is_same_v<Utils::TweenfType, ::TweenfType>);
// Inheritance lets callers reach the package's helpers through the global class.
static_assert(std::is_base_of_v<Utils::TweenfExtensions, ::TweenfExtensions>);

// The call is only checked for validity, never run, so the null-free pointer parameter needs no
// real object. A class without the method makes the concept false instead of failing to compile.
template <class T>
concept HasMoveLocalY = requires(engine::Transform* t) {
  T::MoveLocalY(t, 0.0f, 1.0f, TweenfType::Linear, false, false);
};
template <class T>
concept HasScale = requires(engine::Transform* t) {
  T::Scale(t, engine::Vector3(), 1.0f, TweenfType::Linear, false, false);
};
template <class T>
concept HasAlphaGetSet = requires {
  T::CrossFadeAlpha([] { return 0.0f; }, [](float) {}, 0.0f, 1.0f, TweenfType::Linear, false, false);
};
// Both overloads must be callable: one takes the kind, the other a looked-up easing function.
template <class T>
concept HasGraphicAlpha = requires(engine::Graphic* g) {
  T::CrossFadeAlpha(g, 0.0f, 1.0f, false, TweenfType::Linear);
  T::CrossFadeAlpha(g, 0.0f, 1.0f, false, Tweenf::GetTweenFunction(TweenfType::Linear, true));
};

// The global set adds the getter-and-setter fade, MoveLocalY and Scale.
static_assert(HasMoveLocalY<::TweenfExtensions> && !HasMoveLocalY<Utils::TweenfExtensions>);
static_assert(HasScale<::TweenfExtensions> && !HasScale<Utils::TweenfExtensions>);
static_assert(HasAlphaGetSet<::TweenfExtensions> && !HasAlphaGetSet<Utils::TweenfExtensions>);
// Depends on the using-declaration in the global class. Without it, its own CrossFadeAlpha would
// hide the inherited overloads and this would fail.
static_assert(HasGraphicAlpha<::TweenfExtensions> && HasGraphicAlpha<Utils::TweenfExtensions>);

TEST(NamesTest, BothNamesGiveTheSameFunction) {
  EXPECT_EQ(Utils::Tweenf::GetTweenFunction(Utils::TweenfType::QuinticEaseIn, true)(0, 1, 0.3f),
            ::Tweenf::QuinticEaseIn(0, 1, 0.3f));
}

}  // namespace
