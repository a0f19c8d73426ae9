#pragma once
#include <string>
#include <utility>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class PlayerTags : public SerializableDataBase {
 public:
  PlayerTags() = default;
  // Keeps the given list as it is.
  explicit PlayerTags(Nullable<std::vector<Nullable<std::string>>> tags) : tagList(std::move(tags)) {}

  Nullable<std::vector<Nullable<std::string>>> tagList = std::vector<Nullable<std::string>>();
};

}  // namespace Kestrix::BaseGame
