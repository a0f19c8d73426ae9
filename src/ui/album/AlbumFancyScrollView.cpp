/*
 * Links the carousel's cells to a scroll controller. The controller reports positions, which place
 * the cells and raise the moving or settled event, and selections, which set currentIndex and the
 * arrows. Drags and arrow presses go the other way, to the controller, and come back as those
 * reports. noInput is false from a drag until its end, which keeps a photo passed under the finger
 * from counting as settled.
 */
#include "ui/album/AlbumFancyScrollView.h"

namespace Lanternfall::UI {

void AlbumFancyScrollView::RemapReferences(const engine::CloneMap& map) {
  FancyScrollView::RemapReferences(map);
  map.Remap(scrollPositionController);
  map.Remap(arrowGroup);
  map.Remap(leftArrow);
  map.Remap(rightArrow);
  OnUpdatePosition.Remap(map);
  OnUpdatePositionEnd.Remap(map);
  // A copy also copies this handle, yet has not subscribed to anything; cleared, it stays empty
  // until the copy's own Awake.
  subscribed_.Reset();
}

void AlbumFancyScrollView::Awake() {
  ScrollPositionController* controller = scrollPositionController.Get();
  if (!controller) return;
  controller->OnUpdatePosition.Add(this, &AlbumFancyScrollView::OnScrollPosition);
  controller->OnItemSelected.Add(this, &AlbumFancyScrollView::OnSelectionChanged);
  subscribed_ = controller;
}

void AlbumFancyScrollView::OnDestroy() {
  // Unsubscribes from the controller Awake used, even if scrollPositionController has been changed
  // since.
  if (ScrollPositionController* controller = subscribed_.Get()) {
    controller->OnUpdatePosition.Remove(this, &AlbumFancyScrollView::OnScrollPosition);
    controller->OnItemSelected.Remove(this, &AlbumFancyScrollView::OnSelectionChanged);
  }
}

void AlbumFancyScrollView::UpdateData(std::vector<std::shared_ptr<AlbumPhotoData>> list) {
  noInput = true;
  data = std::move(list);
  // No entry is selected until the controller reports one, so CurrentData gives null in between.
  currentIndex = -1;
  cellData = data;
  if (ScrollPositionController* controller = scrollPositionController.Get())
    controller->SetDataCount(static_cast<int>(data.size()));
  UpdateContents();
}

void AlbumFancyScrollView::SetIndex(int index) {
  if (ScrollPositionController* controller = scrollPositionController.Get()) controller->JumpTo(index);
}

void AlbumFancyScrollView::ScrollToNext() {
  if (ScrollPositionController* controller = scrollPositionController.Get())
    controller->ScrollTo(currentIndex + 1, kArrowScrollSeconds);
}

void AlbumFancyScrollView::ScrollToPrev() {
  if (ScrollPositionController* controller = scrollPositionController.Get())
    controller->ScrollTo(currentIndex - 1, kArrowScrollSeconds);
}

std::shared_ptr<AlbumPhotoData> AlbumFancyScrollView::CurrentData() const {
  if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= data.size()) return nullptr;
  return data[static_cast<size_t>(currentIndex)];
}

void AlbumFancyScrollView::OnScrollPosition(float position) {
  UpdatePosition(position);
  // Settled means exactly on the selected index: with index 2, a position of 1.98 still counts as
  // moving. The cells are already placed when either event runs.
  if (position == static_cast<float>(currentIndex) && noInput) {
    if (arrowGroup) arrowGroup->SetActive(true);
    OnUpdatePositionEnd.Invoke();
  } else {
    OnUpdatePosition.Invoke();
  }
}

void AlbumFancyScrollView::OnSelectionChanged(int index) {
  currentIndex = index;
  if (leftArrow) leftArrow->SetActive(index != 0);
  // The last entry has no next one: with 3 photos, index 2 hides the right arrow.
  if (rightArrow) rightArrow->SetActive(index + 1 != static_cast<int>(data.size()));
}

void AlbumFancyScrollView::OnDrag(engine::PointerEventData& e) {
  // Set before the drag is passed on, so a position reported while it is handled already counts as
  // moving.
  noInput = false;
  if (arrowGroup) arrowGroup->SetActive(false);
  FancyScrollView::OnDrag(e);
}

void AlbumFancyScrollView::OnEndDrag(engine::PointerEventData& e) {
  noInput = true;
  FancyScrollView::OnEndDrag(e);
}

}  // namespace Lanternfall::UI
