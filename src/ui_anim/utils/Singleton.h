#pragma once
#include "foundation/util/singletons/Singleton.h"

// The animation package's scene singleton is the managers' one: found in the
// scenes or made on an object named after the type, kept across scene loads,
// a later duplicate destroys itself.
namespace Framwork::UI::Animation::Utils {

template <class T>
using Singleton = Framework::Utils::Singleton<T>;

}  // namespace Framwork::UI::Animation::Utils
