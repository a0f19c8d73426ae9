/*
 * Shows one album entry in a carousel cell and poses the cell for its place. UpdateContent fills
 * in the locked or unlocked look, UpdatePosition sets the animator's pose, and a click sends the
 * current entry to the listeners. Cells are reused for other entries, so both looks set the
 * groups, the name and the photo anew.
 */
#include "ui/album/AlbumFancyScrollViewCell.h"

#include "assetcache/data/SecretSceneData.h"

namespace Lanternfall::UI {

namespace {

void Show(const std::vector<engine::Handle<engine::GameObject>>& group, bool shown) {
  for (const auto& object : group)
    if (object) object->SetActive(shown);
}

}  // namespace

void AlbumFancyScrollViewCell::RemapReferences(const engine::CloneMap& map) {
  map.Remap(animator);
  for (auto& object : lockGroup) map.Remap(object);
  for (auto& object : unlockGroup) map.Remap(object);
  for (auto& lock : lockType) map.Remap(lock);
  map.Remap(nameLabel);
  map.Remap(photo);
  onCellClicked.Remap(map);
}

void AlbumFancyScrollViewCell::UpdateContent(std::shared_ptr<AlbumPhotoData> item) {
  itemData = std::move(item);
  // A null entry leaves the old look in place, but a click then passes on null.
  if (!itemData) return;
  Show(lockGroup, itemData->isLocked);
  Show(unlockGroup, !itemData->isLocked);
  const SecretSceneData* scene = itemData->secretData.get();
  if (itemData->isLocked) {
    for (size_t i = 0; i < lockType.size(); ++i) {
      AlbumLock* lock = lockType[i].Get();
      if (!lock) continue;
      // The list index is the lock kind: kind 1 shows lockType[1] and hides the rest, and a kind
      // outside the list hides them all.
      const bool chosen = static_cast<int32_t>(i) == itemData->lockType;
      lock->gameObject()->SetActive(chosen);
      if (chosen) lock->SetLockParams(itemData->lockParams);
    }
    if (nameLabel) nameLabel->SetText(lockedName);
    if (photo) photo->SetSprite(scene ? scene->thumbnailBlur : nullptr);
  } else {
    if (nameLabel) nameLabel->SetText(itemData->name);
    if (photo) photo->SetSprite(scene ? scene->thumbnail : nullptr);
  }
}

void AlbumFancyScrollViewCell::UpdatePosition(float position) {
  // Kept even when the animator cannot play yet, so that OnEnable can apply it later.
  currentPosition = position;
  engine::Animator* a = animator.Get();
  if (!a || !a->isActiveAndEnabled()) return;
  a->Play(scrollTriggerHash, -1, position);
  // Zero speed holds the pose; otherwise the state would play on from the cell's place.
  a->set_speed(0.0f);
  // Pose now, not at the end of the frame: the cell is drawn where it is told.
  a->Update(0.0f);
}

void AlbumFancyScrollViewCell::OnEnable() { UpdatePosition(currentPosition); }

void AlbumFancyScrollViewCell::OnClicked() { onCellClicked.Invoke(itemData); }

}  // namespace Lanternfall::UI
