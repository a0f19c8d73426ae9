#pragma once
#include <string>

#include "foundation/records/SerializableDataFieldAttribute.h"

namespace Kestrix::BaseGame {

// Member descriptor of a tracker content field, under its JSON key.
class SerializableTrackerFieldAttribute : public SerializableDataFieldAttribute {
 public:
  explicit SerializableTrackerFieldAttribute(std::string fieldName)
      : SerializableDataFieldAttribute(std::move(fieldName)) {}
};

}  // namespace Kestrix::BaseGame
