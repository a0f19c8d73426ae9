#pragma once
#include <optional>

#include "platform/services/vantservices/String.h"

namespace VantServices {

// A custom event: a name and, optionally, its data as one JSON object.
class EventInfoCustom {
 public:
  // Both raise VantServicesException when the library refuses or can't be reached.
  explicit EventInfoCustom(const String& name);
  EventInfoCustom(const String& name, const String& customDataJson);

  String name;
  std::optional<String> customDataJson;
};

}  // namespace VantServices
