#pragma once
// The parts of the asset loader that the commands under test do not use:
// nothing to unload, no item table, no album background.
#include "story/services/IStoryAssets.h"

namespace story_test {

class QuietAssets : public Framework::IStoryAssets {
 public:
  void UnloadCharacters() override {}
  std::shared_ptr<const Lanternfall::ItemData> LoadItemTable() override { return nullptr; }
  engine::Routine LoadAlbumBackground(const std::string&) override { co_return; }
  std::shared_ptr<const Framework::BackgroundData> albumBgData() override { return nullptr; }
  std::shared_ptr<engine::Sprite> albumBgSprite() override { return nullptr; }
  const std::vector<engine::Handle<engine::GameObject>>* albumBgObjects() override { return nullptr; }
};

}  // namespace story_test
