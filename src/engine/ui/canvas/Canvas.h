#pragma once
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/ui/canvas/CanvasDrawList.h"
#include "engine/ui/core/UIBehaviour.h"

namespace engine {

class Graphic;
class RectTransform;

// The root of a UI tree. A root canvas (one with no canvas above it) covers
// the screen: its rectangle is the screen's size divided by the scale factor,
// centred on the screen, and canvas units become screen pixels times the
// scale factor. Both render modes map to the screen this way; a camera-space
// canvas is drawn by its camera at the plane distance instead of on top.
//
// A screen of width or height 0 (a minimised window) or a scale factor of 0
// or less gives the canvas an empty rectangle: nothing is hit and nothing is
// divided by it.
//
// Order (back to front, shared by drawing and taps): camera-space canvases
// (by camera depth when the renderer tells it, then sorting order, then the
// farther plane first), then overlays by sorting order; equal ones in creation
// order. Inside a canvas, graphics in hierarchy order, depth first.
class Canvas : public UIBehaviour {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  const Component* worldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(const Component* camera) { worldCamera_ = const_cast<Component*>(camera); }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The canvas's size in canvas units; (0, 0) when the screen or the scale is empty.
  Vector2 size() const;

  // Canvas-space mapping of a point in the rectangle space of t, a transform
  // under this root canvas: to screen pixels (origin lower-left, y up), and
  // back (false when a scale of 0 on the way makes it impossible).
  Vector2 LocalToScreen(const Transform* t, Vector2 local) const;
  bool ScreenToLocal(const Transform* t, Vector2 screen, Vector2& local) const;

  // The graphics this canvas draws, in draw order: active, enabled, not culled.
  std::vector<Graphic*> CollectGraphics() const;

  // Places every rectangle of every root canvas now: layouts, positions and
  // size-changed notifications. The canvases do it themselves every frame
  // (LateUpdate), before taps are hit and before the draw list is collected.
  static void ForceUpdateCanvases();
  // The active root canvases, front (top-most) first.
  static std::vector<Canvas*> RootCanvasesFrontToBack();
  // Everything the renderer draws, back to front; meshes are rebuilt where dirty.
  static std::vector<CanvasDrawList> CollectDrawList();
  // The renderer tells the depth of a camera component (higher is drawn later).
  static void SetCameraDepthSource(std::function<float(const Component* camera)> source);

  // Places this root canvas's tree (what ForceUpdateCanvases does for each).
  void UpdateCanvas();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void DriveRootRect();
  static void PlaceTree(Transform* t, bool isRoot);

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Handle<Component> worldCamera_;
  float planeDistance_ = 100.0f;
  float scaleFactor_ = 1.0f;
  int sortingOrder_ = 0;
};

}  // namespace engine
