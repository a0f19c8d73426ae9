#pragma once
// Member descriptor of an action parameter; to the serializer it is an
// ordinary member descriptor under the parameter's name.
#include <string>

#include "foundation/records/SerializableDataFieldAttribute.h"

namespace Kestrix::BaseGame {

class ActionParameterAttribute : public SerializableDataFieldAttribute {
 public:
  explicit ActionParameterAttribute(std::string parameterName)
      : SerializableDataFieldAttribute(std::move(parameterName)) {}
};

}  // namespace Kestrix::BaseGame
