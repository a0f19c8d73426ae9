#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

namespace Lanternfall::Platform {

// Stands in for the social network's app-events kit: there is no such service
// here, so once initialised the kit keeps the latest app events it was given,
// for the run.
class AppEventsKitStandIn {
 public:
  struct AppEvent {
    std::string name;
    std::optional<float> valueToSum;
    // An object of the parameters; null when none were given.
    engine::json::JsonValue parameters;
  };
  static constexpr size_t kKept = 256;

  static void Init();
  static bool IsInitialized();
  // Dropped unless the kit is initialised.
  static void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                          engine::json::JsonValue parameters);

  static const std::vector<AppEvent>& events();
  static void Reset();
};

}  // namespace Lanternfall::Platform
