#pragma once
#include <cstdint>

namespace Framework::UI::Animation {

// Which alpha an alpha step drives.
enum class AlphaTarget : int32_t {
  Color = 0,           // the alpha of the UI graphic's colour
  CanvasRenderer = 1,  // the alpha multiplier of the graphic's renderer
  CanvasGroup = 2,     // the group alpha, which fades the element and all below it
};

}  // namespace Framework::UI::Animation
