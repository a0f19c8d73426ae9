#pragma once
#include "tween/Tweenf.h"
#include "tween/TweenfType.h"

// The UI animation package's name for the easing library: the same kinds,
// formulas, lookup and routines, not a copy.
namespace Framework::UI::Animation::Utils {

using Tweenf = ::Tweenf;
using TweenfType = ::TweenfType;

}  // namespace Framework::UI::Animation::Utils
