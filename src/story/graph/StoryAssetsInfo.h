#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "storytool/assets/StringAsset.h"

namespace Framework {

// The names of what an episode uses, packed beside its story object. Nothing
// in the game reads the lists; the flow hub loads it with the episode.
class StoryAssetsInfo : public Kestrix::BaseGame::SerializableDataBase {
 public:
  // Out of line, so that every user links the library that declares the class's JSON form.
  ~StoryAssetsInfo() override;

  // Names of character definitions.
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<StringAsset>>> characters;
  // Names of background data.
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<StringAsset>>> backgrounds;
  Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>> soundbanks;
};

}  // namespace Framework
