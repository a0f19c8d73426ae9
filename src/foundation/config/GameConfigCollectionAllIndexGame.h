/*
 * Joins the index document's root to its configuration sets and gives the version they belong to.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/config/GameConfigCollectionAllIndexConfigSet.h"

namespace Kestrix::BaseGame {

class GameConfigCollectionAllIndexGame : public SerializableDataBase {
 public:
  // Text, unlike the integer "version" one level up in GameConfigCollectionAllIndex.
  Nullable<std::string> ConfigVersion;                                                       // "version"
  Nullable<std::vector<std::shared_ptr<GameConfigCollectionAllIndexConfigSet>>> ConfigSetList;  // "conf"
};

}  // namespace Kestrix::BaseGame
