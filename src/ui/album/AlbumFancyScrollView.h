#pragma once
#include <memory>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/events/UIEvent.h"
#include "ui/album/AlbumPhotoData.h"
#include "ui/album/FancyScrollView.h"
#include "ui/album/ScrollPositionController.h"

namespace Lanternfall::UI {

// The album's carousel of photos, with arrows to the neighbours. It tells
// the screen while it moves and once it has settled on a photo.
class AlbumFancyScrollView : public FancyScrollView<std::shared_ptr<AlbumPhotoData>> {
 public:
  static constexpr float kArrowScrollSeconds = 0.2f;

  AlbumFancyScrollView() = default;
  AlbumFancyScrollView(const AlbumFancyScrollView&) = default;

  void UpdateData(std::vector<std::shared_ptr<AlbumPhotoData>> list);
  void SetIndex(int index);
  // Bound to the arrows.
  void ScrollToNext();
  void ScrollToPrev();
  // The selected entry; none without one.
  std::shared_ptr<AlbumPhotoData> CurrentData() const;

  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Handle<ScrollPositionController> scrollPositionController;
  engine::Handle<engine::GameObject> arrowGroup;
  engine::Handle<engine::GameObject> leftArrow;
  engine::Handle<engine::GameObject> rightArrow;
  bool noInput = true;
  int currentIndex = -1;
  std::vector<std::shared_ptr<AlbumPhotoData>> data;
  engine::UIEvent<> OnUpdatePosition;
  engine::UIEvent<> OnUpdatePositionEnd;

 protected:
  void Awake() override;
  void OnDestroy() override;
  ScrollPositionController* Scroller() const override { return scrollPositionController.Get(); }

 private:
  void OnScrollPosition(float position);
  void OnSelectionChanged(int index);
  engine::Handle<ScrollPositionController> subscribed_;
};

}  // namespace Lanternfall::UI
