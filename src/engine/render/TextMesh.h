#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {

// A text placed in the world rather than on a canvas: its text and whether
// that text carries rich-text markup. Only its state lives here; nothing
// draws it yet.
class TextMesh : public Component {
 public:
  TextMesh() = default;
  TextMesh(const TextMesh&) = default;

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  bool richText() const { return richText_; }
  void SetRichText(bool on) { richText_ = on; }

 private:
  std::string text_;
  bool richText_ = true;
};

}  // namespace engine
