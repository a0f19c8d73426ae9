#pragma once

namespace engine {

// The keys the game reads. Escape is the phone's back key.
enum class KeyCode { None, Escape, Backspace, Delete, Return, Tab, LeftArrow, RightArrow, Home, End };

}  // namespace engine
