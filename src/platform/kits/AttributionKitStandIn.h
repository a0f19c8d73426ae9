#pragma once
#include <string>
#include <vector>

#include "foundation/base/OrderedMap.h"

namespace Lanternfall::Platform {

// Stands in for the install-attribution kit: there is no attribution service
// here, so the kit keeps its settings and, once started, the latest events it
// was given, for the run.
class AttributionKitStandIn {
 public:
  using Values = Kestrix::BaseGame::OrderedMap<std::string, std::string>;
  struct Event {
    std::string name;
    Values values;
  };
  static constexpr size_t kKept = 256;

  static void SetDevKey(const std::string& devKey);
  static void SetIsDebug(bool debug);
  static void SetAppID(const std::string& appId);
  // callbackObjectName: the scene object the kit would report to.
  static void StartSDK(const std::string& devKey, const std::string& callbackObjectName);
  // A rich event; dropped unless the kit was started.
  static void SendEvent(const std::string& eventName, const Values& eventValues);

  static bool started();
  static bool debug();
  static const std::string& devKey();
  static const std::string& appId();
  static const std::string& callbackObjectName();
  static const std::vector<Event>& events();
  static void Reset();
};

}  // namespace Lanternfall::Platform
