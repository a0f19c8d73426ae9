#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// One graphic under a screen point; results come front (top-most) first.
struct RaycastResult {
  Handle<GameObject> gameObject;
  Handle<Graphic> graphic;
  Handle<Canvas> canvas;
  Vector2 screenPosition;
  // Place in the front-to-back order of this raycast (0 is the top-most).
  int index = 0;
  bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace engine
