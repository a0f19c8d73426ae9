#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/events/EventHandlers.h"
#include "ui/album/FancyScrollViewCell.h"
#include "ui/album/ScrollPositionController.h"

namespace Lanternfall::UI {

// A carousel: one cell per entry, copied from cellBase under cellContainer,
// placed by the scroll position (in item units). The entry at the position
// sits at cellOffset of the visible stretch and neighbours cellInterval
// apart; cells outside the stretch are hidden. Drags on the view's own area
// go to the scroll controller.
template <class TData>
class FancyScrollView : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  FancyScrollView() = default;
  FancyScrollView(const FancyScrollView& other)
      : engine::Component(other),
        cellInterval(other.cellInterval),
        cellOffset(other.cellOffset),
        cellBase(other.cellBase),
        cellContainer(other.cellContainer) {}

  void OnBeginDrag(engine::PointerEventData& e) override {
    if (ScrollPositionController* c = Scroller()) c->OnBeginDrag(e);
  }
  void OnDrag(engine::PointerEventData& e) override {
    if (ScrollPositionController* c = Scroller()) c->OnDrag(e);
  }
  void OnEndDrag(engine::PointerEventData& e) override {
    if (ScrollPositionController* c = Scroller()) c->OnEndDrag(e);
  }

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(cellBase);
    map.Remap(cellContainer);
  }

  const std::vector<engine::Handle<FancyScrollViewCell<TData>>>& cells() const { return cells_; }
  float currentPosition() const { return currentPosition_; }

  float cellInterval = 0.25f;
  float cellOffset = 0.5f;
  // The cell template (kept hidden) and the parent of the copies.
  engine::Handle<engine::GameObject> cellBase;
  engine::Handle<engine::Transform> cellContainer;

 protected:
  virtual ScrollPositionController* Scroller() const { return nullptr; }

  // Makes a cell for every entry, gives each its entry and places them again.
  void UpdateContents() {
    while (cells_.size() < cellData.size()) {
      FancyScrollViewCell<TData>* cell = MakeCell();
      if (!cell) break;
      cells_.emplace_back(cell);
    }
    for (size_t i = 0; i < cells_.size(); ++i) {
      FancyScrollViewCell<TData>* cell = cells_[i].Get();
      if (!cell) continue;
      if (i < cellData.size()) {
        cell->DataIndex = static_cast<int>(i);
        cell->SetVisible(true);
        cell->UpdateContent(cellData[i]);
      } else {
        cell->DataIndex = -1;
        cell->SetVisible(false);
      }
    }
    UpdatePosition(currentPosition_);
  }

  void UpdatePosition(float position) {
    currentPosition_ = position;
    for (auto& handle : cells_) {
      FancyScrollViewCell<TData>* cell = handle.Get();
      if (!cell || cell->DataIndex < 0) continue;
      const float at = cellOffset + (static_cast<float>(cell->DataIndex) - position) * cellInterval;
      const bool visible = at >= 0.0f && at <= 1.0f;
      if (visible != cell->IsVisible()) cell->SetVisible(visible);
      if (visible) cell->UpdatePosition(at);
    }
  }

  std::vector<TData> cellData;

 private:
  FancyScrollViewCell<TData>* MakeCell() {
    engine::GameObject* original = cellBase.Get();
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(original, cellContainer.Get());
    copy->SetName("Cell" + std::to_string(cells_.size()));
    copy->SetActive(true);
    return copy->GetComponent<FancyScrollViewCell<TData>>();
  }

  std::vector<engine::Handle<FancyScrollViewCell<TData>>> cells_;
  float currentPosition_ = 0.0f;
};

}  // namespace Lanternfall::UI
