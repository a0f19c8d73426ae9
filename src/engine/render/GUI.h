#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/gfx/Texture.h"

namespace engine {

// The immediate-mode GUI pass: while the renderer runs the active, enabled
// GuiListeners' OnGUI, DrawTexture records a picture stretched over a rectangle
// of screen pixels (origin top left, y down), tinted with `color`. Lower `depth`
// draws in front; equal depths draw in call order. Outside the pass nothing is recorded.
class GUI {
 public:
  struct Command {
    float x, y, width, height;
    std::shared_ptr<Texture> texture;  // never null: plain white when none was given
    Color color;
    int depth;
  };

  static Color color;
  static int depth;

  static void DrawTexture(float x, float y, float width, float height,
                          std::shared_ptr<Texture> texture);

  // The renderer's side: runs every listener's OnGUI and answers the commands in
  // drawing order (back to front).
  static std::vector<Command> RunPass();
};

}  // namespace engine
