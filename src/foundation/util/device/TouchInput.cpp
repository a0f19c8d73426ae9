#include "foundation/util/device/TouchInput.h"

#include <utility>

#include "engine/input/Input.h"

namespace Framework::Utils {

// The touches live in the engine's input store, so the UI event system reads
// what was handed over here without a second feed.
void TouchInput::SetTouches(std::vector<Touch> touches) { engine::Input::SetTouches(std::move(touches)); }

void TouchInput::SetMouse(engine::Vector2 position, bool pressed) { engine::Input::SetMouse(position, pressed); }

std::vector<Touch> TouchInput::touches() { return engine::Input::touches(); }

void TouchInput::Reset() { engine::Input::Reset(); }

}  // namespace Framework::Utils
