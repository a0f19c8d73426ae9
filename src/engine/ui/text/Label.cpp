/*
 * Keeps a text with its settings, lays it out lazily and turns the result into textured quads.
 * Setters that really change a value drop the cached layout and mark the vertices dirty; the next
 * layout() call makes it again. BuildMesh reads that same layout and fetches each glyph's bitmap
 * from the font library, so measuring and drawing agree.
 */
#include "engine/ui/text/Label.h"

#include <map>

#include "engine/ui/core/RectTransform.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/RichText.h"

namespace engine {

// Gives the graphic the text settings' default colour, since the graphic's colour is the one used
// from then on.
Label::Label() { SetColor(settings_.color); }

void Label::Changed() {
  layout_.reset();
  SetVerticesDirty();
}

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void Label::SetFont(std::string family) { Setting(&TextSettings::fontFamily, std::move(family)); }
// Sizes below 1 are raised to 1 before the comparison, so setting 0 on a label of size 1 changes
// nothing.
void Label::SetFontSize(int size) { Setting(&TextSettings::fontSize, std::max(1, size)); }
void Label::SetFontStyle(FontStyle style) { Setting(&TextSettings::fontStyle, style); }
void Label::SetLineSpacing(float spacing) { Setting(&TextSettings::lineSpacing, spacing); }
void Label::SetAlignment(TextAnchor anchor) { Setting(&TextSettings::alignment, anchor); }
void Label::SetHorizontalOverflow(HorizontalWrapMode mode) { Setting(&TextSettings::horizontalOverflow, mode); }
void Label::SetVerticalOverflow(VerticalWrapMode mode) { Setting(&TextSettings::verticalOverflow, mode); }
void Label::SetSupportRichText(bool on) { Setting(&TextSettings::richText, on); }

// Wrapping and alignment depend on the rectangle, so its old layout is of no use.
void Label::OnRectTransformDimensionsChange() { Changed(); }

// Colour and rectangle live outside the stored settings and are read afresh. Without a rect
// transform the rectangle is a default one.
TextSettings Label::CurrentSettings() const {
  TextSettings s = settings_;
  s.color = color();
  RectTransform* rt = rectTransform();
  s.rect = rt ? rt->rect() : Rect();
  return s;
}

const TextLayout& Label::layout() {
  TextSettings s = CurrentSettings();
  // The stored colour and rectangle are those of the last layout. Comparing them here catches
  // changes that did not pass through Changed(), such as a new graphic colour.
  if (!layout_ || !(s.rect == layoutRect_) || !(s.color == settings_.color)) {
    settings_.color = s.color;
    layoutRect_ = s.rect;
    layout_ = TextLayouter::Layout(text_, s);
  }
  return *layout_;
}

std::string Label::plainText() const {
  return settings_.richText ? RichText::PlainText(text_) : RichText::Unliteral(text_);
}

float Label::preferredWidth() const {
  TextSettings s = CurrentSettings();
  // Overflow stops wrapping at the current width, so the result is the width the text would like
  // to have. The cached layout is left alone.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  return TextLayouter::Layout(text_, s).preferredWidth;
}

// Keeps the wrap mode, so the height is that of the text at its current width.
float Label::preferredHeight() const { return TextLayouter::Layout(text_, CurrentSettings()).preferredHeight; }

void Label::BuildMesh(std::vector<UIMesh>& parts) {
  const TextLayout& l = layout();
  FontLibrary& fonts = FontLibrary::Instance();
  // One part per glyph page, in the order the pages first appear.
  std::map<Texture*, size_t> partOf;
  for (const LaidGlyph& g : l.glyphs) {
    if (!g.visible || g.color.a == 0) continue;
    const GlyphInfo& info = fonts.RasterisedGlyph(settings_.fontFamily, g.style, g.size, g.codePoint);
    if (info.page < 0) continue;
    std::shared_ptr<Texture> page = fonts.Page(settings_.fontFamily, g.style, g.size, info.page);
    if (!page) continue;
    // The index tried is the one the new part will get, counted after any parts already in the
    // list.
    auto [it, added] = partOf.try_emplace(page.get(), parts.size());
    if (added) parts.push_back(UIMesh{page, {}, {}});
    UIMesh& part = parts[it->second];
    const float ascent = static_cast<float>(fonts.Metrics(settings_.fontFamily, g.style, g.size).ascent);
    const float left = g.x + info.offsetX, top = g.baseline + ascent;
    const float right = left + info.width, bottom = top - info.height;
    const float pw = static_cast<float>(page->width()), ph = static_cast<float>(page->height());
    const float u0 = info.x / pw, u1 = (info.x + info.width) / pw;
    // Page rows count from the top but v counts from the bottom. On a 512 page a glyph at y 1, 20
    // high, runs from v 0.998 down to 0.959.
    const float vTop = 1.0f - info.y / ph, vBottom = 1.0f - (info.y + info.height) / ph;
    const int start = static_cast<int>(part.vertices.size());
    part.vertices.push_back({{left, bottom, 0}, g.color, {u0, vBottom}});
    part.vertices.push_back({{left, top, 0}, g.color, {u0, vTop}});
    part.vertices.push_back({{right, top, 0}, g.color, {u1, vTop}});
    part.vertices.push_back({{right, bottom, 0}, g.color, {u1, vBottom}});
    // Two triangles share the quad's diagonal; for the second quad, starting at 4, the indices are
    // 4, 5, 6, 6, 7, 4.
    for (int i : {0, 1, 2, 2, 3, 0}) part.indices.push_back(start + i);
  }
}

}  // namespace engine
