#pragma once
#include <string>

#include "foundation/records/SerializableDataClassAttribute.h"

namespace Kestrix::BaseGame {

// Class descriptor of a tracker content: its wire class name. Not inherited,
// so every content class names itself.
class SerializableTrackerAttribute : public SerializableDataClassAttribute {
 public:
  explicit SerializableTrackerAttribute(std::string contentClassName)
      : SerializableDataClassAttribute(std::move(contentClassName)) {}

  bool Inherited() const override { return false; }
};

}  // namespace Kestrix::BaseGame
