#pragma once
// Member descriptor of a configuration item. Name is both the member's key in
// the record text and its key in the configuration's JSON object.
#include <string>

#include "foundation/records/SerializableDataFieldAttribute.h"

namespace Kestrix::BaseGame {

class GameConfigItemAttribute : public SerializableDataFieldAttribute {
 public:
  explicit GameConfigItemAttribute(std::string name);

  std::string Name;
};

}  // namespace Kestrix::BaseGame
