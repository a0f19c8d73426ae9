#pragma once
#include <functional>
#include <memory>

#include "engine/gfx/Texture.h"

namespace engine {

// Reads the last rendered frame for screenshots. Whoever owns the renderer
// (the app's window or headless picture, a test) installs the source.
class ScreenCapture {
 public:
  using Source = std::function<std::shared_ptr<Texture>()>;
  // An empty source removes it.
  static void SetSource(Source source);
  // A copy of the last frame, RGBA rows from the top; null without a source.
  static std::shared_ptr<Texture> ReadScreen();
};

}  // namespace engine
