/*
 * Groups the index document's configuration items under a tag; GameConfigCollectionAllIndexGame
 * lists these groups.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/config/GameConfigCollectionAllIndexConfigItem.h"

namespace Kestrix::BaseGame {

class GameConfigCollectionAllIndexConfigSet : public SerializableDataBase {
 public:
  Nullable<std::string> Tag;                                                          // "tag"
  // The list itself can be null, and so can a pointer inside it.
  Nullable<std::vector<std::shared_ptr<GameConfigCollectionAllIndexConfigItem>>> JsonList;  // "json_outputs"
};

}  // namespace Kestrix::BaseGame
