#pragma once
#include "engine/core/Vector2.h"
#include "engine/ui/core/ILayoutController.h"
#include "engine/ui/core/UIBehaviour.h"
#include "engine/ui/text/TextAnchor.h"

namespace engine {

class RectTransform;

struct Padding {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Places the active children in rows from the top, left to right, each at its
// preferred size (its layout element's, else its graphic's, else its own
// rectangle's). A child that would pass the right edge starts a new row
// (unless it is first in its row); a child marked as a line break takes no
// place and starts a new row (nothing when the row is still empty). Rows are
// aligned inside the padding by the child alignment (left, centre, right).
// Children ignoring layout and inactive ones are left alone.
class FlowLayoutGroup : public UIBehaviour, public ILayoutController {
 public:
  const Padding& padding() const { return padding_; }
  void SetPadding(Padding p) { padding_ = p; }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 s) { spacing_ = s; }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }
  // When set, the group's own height follows its rows.
  bool fitHeight() const { return fitHeight_; }
  void SetFitHeight(bool on) { fitHeight_ = on; }

  // The height the rows take with the padding, after the last layout.
  float contentHeight() const { return contentHeight_; }
  int rowCount() const { return rowCount_; }

  void SetLayout() override;

 private:
  Padding padding_;
  Vector2 spacing_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  bool fitHeight_ = false;
  float contentHeight_ = 0.0f;
  int rowCount_ = 0;
};

}  // namespace engine
