#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigCollection.h"
#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game {

// The configuration cache file: what the server last sent, in the plain
// member mapping ("version", "tag", "configs" of "Key", "JsonObject", "Signature").
class LocalCacheConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::string> version = std::string("1");
  // The player's preference tag of the login reply; stored, never read back.
  Kestrix::BaseGame::Nullable<std::string> tag = std::string("");
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<Kestrix::BaseGame::GameConfigCollection::JsonRepresentation>>>
      configs;
};

}  // namespace LnF::Game
