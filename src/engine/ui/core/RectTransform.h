#pragma once
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/ui/core/Rect.h"

namespace engine {

// The placement of a UI element inside its parent's rectangle. The anchors are
// fractions of the parent's rectangle (min lower-left, max upper-right); the
// pivot is a fraction of this rectangle. The anchored position places the pivot
// relative to the anchor reference point (the anchors' box at the pivot's
// fraction); the size delta is what the size adds to the anchors' box. The
// offsets are the corners relative to the anchor corners.
//
// The base transform's local position follows: setting a property places the
// element at once, and the canvas update places it again after its parent's
// rectangle changed. A local position written through the base transform moves
// the anchored position with it.
//
// Sizes never go below 0: a zero-size or minimised parent gives stretched
// children an empty rectangle, never a negative one, and nothing divides by it.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  // Moves the lower-left / upper-right corner, keeping the other.
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Makes the size along the axis this, with the anchors as they are.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // This rectangle in its own space, the pivot at the origin.
  Rect rect() const;
  // The parent's rectangle, or an empty one at the origin when the parent is
  // not a rectangle.
  Rect parentRect() const;

  // Places the element in its parent's current rectangle.
  void Place();
  // Whether the size differs from the size seen at the last check (never at
  // the first); the canvas update asks once per element and pass.
  bool CheckSizeChanged();

 private:
  Vector2 AnchorReference(const Rect& parent) const;
  // The width and height; asked for every rectangle below this one, so kept
  // until the layout version moves on.
  Vector2 Size() const;
  // Moves the layout version on if the anchors or the size delta differ from these.
  void SizeRuleSet(Vector2 oldMin, Vector2 oldMax, Vector2 oldDelta) const;
  // A property change: keeps a position written through the base, then places anew.
  template <class F>
  void Change(F change) {
    AdoptBasePosition();
    const Vector2 oldMin = anchorMin_, oldMax = anchorMax_, oldDelta = sizeDelta_;
    change();
    SizeRuleSet(oldMin, oldMax, oldDelta);
    Place();
  }
  // A local position written through the base transform since the last placement.
  void AdoptBasePosition() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable Vector2 anchoredPosition_;
  mutable Vector2 lastAnchorReference_;
  mutable Vector2 lastWritten_;
  Vector2 lastSize_;
  bool checkedOnce_ = false;

  // A copy starts without a kept size: it has no parent yet.
  struct KeptSize {
    KeptSize() = default;
    KeptSize(const KeptSize&) {}
    KeptSize& operator=(const KeptSize&) {
      version = 0;
      return *this;
    }
    std::uint64_t version = 0;  // never a layout version
    Vector2 size;
  };
  mutable KeptSize kept_;
};

}  // namespace engine
