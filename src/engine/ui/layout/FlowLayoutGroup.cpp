/*
 * Arranges child rectangles in wrapped rows, in two passes. The first measures each child taking
 * part and sorts it into rows by the inner width; the second aligns each row and writes anchors,
 * pivot, size and position. The row count and content height are stored at the end, so they
 * describe the last SetLayout; the setters do not run it.
 */
#include "engine/ui/layout/FlowLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/layout/LayoutElement.h"

namespace engine {

namespace {

Vector2 PreferredSize(RectTransform* child) {
  Rect own = child->rect();
  Vector2 size = own.size();
  // Each later source overrides the one before, per axis: a layout element with width 80 and
  // height -1 gives 80 by the graphic's height. A preferred size of 0 counts as set, and disabled
  // components have no say.
  if (Graphic* g = child->gameObject()->GetComponent<Graphic>(); g && g->enabled()) {
    size = {g->preferredWidth(), g->preferredHeight()};
  }
  if (auto* e = child->gameObject()->GetComponent<LayoutElement>(); e && e->enabled()) {
    if (e->preferredWidth() >= 0.0f) size.x = e->preferredWidth();
    if (e->preferredHeight() >= 0.0f) size.y = e->preferredHeight();
  }
  return {std::max(0.0f, size.x), std::max(0.0f, size.y)};
}

struct Item {
  RectTransform* rt;
  Vector2 size;
};

}  // namespace

void FlowLayoutGroup::SetLayout() {
  RectTransform* self = rectTransform();
  if (!self) return;
  Rect r = self->rect();
  const float innerWidth = std::max(0.0f, r.width - padding_.left - padding_.right);

  std::vector<std::vector<Item>> rows(1);
  float rowWidth = 0.0f;
  for (Transform* t : self->children()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt || !rt->gameObject()->activeSelf()) continue;
    auto* e = rt->gameObject()->GetComponent<LayoutElement>();
    // Tested before the line break, so an element with both flags is left alone and starts no row.
    if (e && e->enabled() && e->ignoreLayout()) continue;
    if (e && e->enabled() && e->lineBreak()) {
      if (!rows.back().empty()) {
        rows.emplace_back();
        rowWidth = 0.0f;
      }
      // The break itself takes no place.
      rt->SetAnchors({0, 1}, {0, 1});
      rt->SetPivot({0, 1});
      rt->SetSizeDelta({0, 0});
      continue;
    }
    Vector2 size = PreferredSize(rt);
    // With an inner width of 100 and spacing 10, three children 40 wide need 40, 90 and 140; the
    // third opens a new row, where it needs 40 again.
    float needed = rows.back().empty() ? size.x : rowWidth + spacing_.x + size.x;
    if (!rows.back().empty() && needed > innerWidth) {
      rows.emplace_back();
      rowWidth = 0.0f;
      needed = size.x;
    }
    rows.back().push_back({rt, size});
    rowWidth = needed;
  }
  // A row is added only after a filled one, so only the last can be empty: after a trailing break
  // or without children. It must not count as a row or add spacing.
  if (rows.back().empty()) rows.pop_back();

  const int column = static_cast<int>(childAlignment_) % 3;
  float y = -padding_.top;  // from the top edge, downwards
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    float width = 0.0f, height = 0.0f;
    for (size_t j = 0; j < row.size(); ++j) {
      width += row[j].size.x + (j ? spacing_.x : 0.0f);
      height = std::max(height, row[j].size.y);
    }
    float x = padding_.left;
    // The spare width is negative when a lone child is wider than the group; centred, it then
    // sticks out evenly on both sides.
    if (column == 1) x += (innerWidth - width) * 0.5f;
    if (column == 2) x += innerWidth - width;
    for (const Item& item : row) {
      item.rt->SetAnchors({0, 1}, {0, 1});
      item.rt->SetPivot({0, 1});
      item.rt->SetSizeDelta(item.size);
      item.rt->SetAnchoredPosition({x, y});
      x += item.size.x + spacing_.x;
    }
    // Spacing goes between rows only. With padding 5 above and below, spacing 4 and rows 20 and 30
    // high, y goes -5, -29, -59 and the content height is 64.
    y -= height + (i + 1 < rows.size() ? spacing_.y : 0.0f);
  }
  rowCount_ = static_cast<int>(rows.size());
  contentHeight_ = -y + padding_.bottom;
  if (fitHeight_) self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, contentHeight_);
}

}  // namespace engine
