#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Label.h"
#include "ui/album/AlbumLock.h"
#include "ui/album/AlbumPhotoData.h"
#include "ui/album/FancyScrollViewCell.h"

namespace Lanternfall::UI {

// One photo of the album's carousel. Its look (place, size, shade) is the
// animator's state "scroll" held at the cell's place in the carousel.
class AlbumFancyScrollViewCell : public FancyScrollViewCell<std::shared_ptr<AlbumPhotoData>> {
 public:
  using AlbumFancyScrollViewCellEvent = engine::UIEvent<std::shared_ptr<AlbumPhotoData>>;
  static constexpr const char* kScrollState = "scroll";

  AlbumFancyScrollViewCell() = default;
  AlbumFancyScrollViewCell(const AlbumFancyScrollViewCell&) = default;

  void UpdateContent(std::shared_ptr<AlbumPhotoData> item) override;
  void UpdatePosition(float position) override;
  // Bound to the photo's button.
  void OnClicked();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Handle<engine::Animator> animator;
  std::vector<engine::Handle<engine::GameObject>> lockGroup;
  std::vector<engine::Handle<engine::GameObject>> unlockGroup;
  // One decoration per lock kind, by AlbumSecretSceneType.
  std::vector<engine::Handle<AlbumLock>> lockType;
  engine::Handle<engine::Label> nameLabel;
  std::string lockedName = "???";
  AlbumFancyScrollViewCellEvent onCellClicked;
  engine::Handle<engine::Image> photo;
  std::shared_ptr<AlbumPhotoData> itemData;
  static inline const int scrollTriggerHash = engine::Animator::StringToHash(kScrollState);
  float currentPosition = 0.0f;

 protected:
  void OnEnable() override;
};

}  // namespace Lanternfall::UI
