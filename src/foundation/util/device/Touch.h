#pragma once
#include "engine/input/Touch.h"

namespace Framework::Utils {

// The engine's touch: one store of the frame's input serves the game and the UI.
using TouchPhase = engine::TouchPhase;
using Touch = engine::Touch;

}  // namespace Framework::Utils
