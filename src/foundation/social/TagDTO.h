/*
 * Groups player tags by a string key, with a revision and an update time. The map starts empty,
 * not null, but its values are pointers and can be null.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/OrderedMap.h"
#include "foundation/social/PlayerTags.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class TagDTO : public SerializableDataBase {
 public:
  using TagMap = OrderedMap<std::string, std::shared_ptr<PlayerTags>>;

  int64_t updateTime = 0;
  int64_t rev = 0;
  Nullable<TagMap> tags = TagMap();
};

}  // namespace Kestrix::BaseGame
