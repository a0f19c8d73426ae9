#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Lanternfall::UI {

// One cell of a carousel: the entry it shows and its place in the visible
// stretch, 0 at one end and 1 at the other.
template <class TData>
class FancyScrollViewCell : public engine::Component {
 public:
  FancyScrollViewCell() = default;
  FancyScrollViewCell(const FancyScrollViewCell&) = default;

  virtual void SetVisible(bool visible) { gameObject()->SetActive(visible); }
  bool IsVisible() const { return gameObject()->activeSelf(); }
  virtual void UpdateContent(TData itemData) { (void)itemData; }
  virtual void UpdatePosition(float position) { (void)position; }

  // The index of the entry shown; -1 before the first.
  int DataIndex = -1;
};

}  // namespace Lanternfall::UI
