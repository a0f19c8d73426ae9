#pragma once
// Class descriptor of configuration classes. Unlike the plain record
// descriptor it is inherited: a derived configuration class without a
// descriptor of its own still belongs to its base's configuration key.
#include <string>

#include "foundation/records/SerializableDataClassAttribute.h"

namespace Kestrix::BaseGame {

class GameConfigAttribute : public SerializableDataClassAttribute {
 public:
  explicit GameConfigAttribute(Nullable<std::string> configKey,
                               Nullable<std::string> className = std::nullopt);

  bool Inherited() const override { return true; }

  Nullable<std::string> ConfigKey;
};

}  // namespace Kestrix::BaseGame
