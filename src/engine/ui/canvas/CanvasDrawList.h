#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/gfx/Texture.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
// Overlays are drawn over everything else; a camera-space canvas is drawn
// with its camera, at its plane distance, and fills that camera's view.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// What a renderer needs to draw the canvases, in the renderer's terms: screen
// pixels with the origin at the upper-left corner and y downwards, texture
// coordinates with v downwards (0 = the texture's first row), RGBA8 colours
// with every alpha already applied (colour, tint, renderer alpha, group alphas).
struct ScreenVertex {
  Vector2 position;
  Color32 color;
  Vector2 uv;
};

// One textured, vertex-coloured triangle list: one graphic's part over one
// texture. Draw the batches in order; later ones cover earlier ones.
struct DrawBatch {
  const Graphic* graphic = nullptr;
  std::shared_ptr<Texture> texture;
  std::vector<ScreenVertex> vertices;
  std::vector<int> indices;  // three per triangle, into vertices
};

// One active root canvas and its batches in draw order.
struct CanvasDrawList {
  const Canvas* canvas = nullptr;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // Camera-space canvases: the camera component (the renderer's own type) and
  // the distance of the canvas plane in front of it; null for overlays.
  const Component* camera = nullptr;
  float planeDistance = 100.0f;
  float scaleFactor = 1.0f;
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<DrawBatch> batches;
};

}  // namespace engine
