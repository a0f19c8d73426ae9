#pragma once
#include <optional>
#include <string>

#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/text/TextAnchor.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {

// A text label: the text (with rich-text markup unless switched off) laid out
// in its rectangle with the DejaVu faces through SDL2_ttf, wrapped at the
// rectangle's width and aligned by one of the nine anchors. Its mesh is one
// quad per glyph on the font's glyph pages, so what tests read from layout()
// is what the renderer draws.
class Label : public Graphic {
 public:
  Label();
  Label(const Label&) = default;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const std::string& font() const { return settings_.fontFamily; }
  void SetFont(std::string family);
  int fontSize() const { return settings_.fontSize; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return settings_.fontStyle; }
  void SetFontStyle(FontStyle style);
  float lineSpacing() const { return settings_.lineSpacing; }
  void SetLineSpacing(float spacing);
  TextAnchor alignment() const { return settings_.alignment; }
  void SetAlignment(TextAnchor anchor);
  HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  bool supportRichText() const { return settings_.richText; }
  void SetSupportRichText(bool on);

  // The layout in the current rectangle, made when something changed.
  const TextLayout& layout();
  // The text shown, markup removed (the markup itself when rich text is off).
  std::string plainText() const;

  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  void BuildMesh(std::vector<UIMesh>& parts) override;
  void OnRectTransformDimensionsChange() override;

 private:
  TextSettings CurrentSettings() const;
  void Changed();
  template <class T>
  void Setting(T TextSettings::*member, T value) {
    if (settings_.*member == value) return;
    settings_.*member = std::move(value);
    Changed();
  }

  std::string text_;
  TextSettings settings_;
  std::optional<TextLayout> layout_;
  Rect layoutRect_;
};

}  // namespace engine
