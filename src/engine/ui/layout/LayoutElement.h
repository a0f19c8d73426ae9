#pragma once
#include "engine/ui/core/UIBehaviour.h"

namespace engine {

// Tells a layout group the size this element wants. A size below 0 is not set
// (the element's graphic or its rectangle decides). An element ignoring layout
// is left where it is. In a flow layout, a line break element takes no place and
// starts a new row.
class LayoutElement : public UIBehaviour {
 public:
  float preferredWidth() const { return preferredWidth_; }
  void SetPreferredWidth(float w) { preferredWidth_ = w; }
  float preferredHeight() const { return preferredHeight_; }
  void SetPreferredHeight(float h) { preferredHeight_ = h; }
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool on) { ignoreLayout_ = on; }
  bool lineBreak() const { return lineBreak_; }
  void SetLineBreak(bool on) { lineBreak_ = on; }

 private:
  float preferredWidth_ = -1.0f;
  float preferredHeight_ = -1.0f;
  bool ignoreLayout_ = false;
  bool lineBreak_ = false;
};

}  // namespace engine
