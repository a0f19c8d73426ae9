#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace Lanternfall::Platform {

// The developer form of the support page's test scene: the values a tester
// picks, and the service ids by environment.
class TikoraViewController : public engine::Component {
 public:
  std::string environment = "DEV";
  std::string country;
  std::string language;
  bool payer = false;
  std::string inGamePlayerID;
  std::string misc;
  std::string version;
  bool useNavBar = false;
  std::map<std::string, std::string> tikoraUIDs;

  // The service id of the chosen environment; empty without one.
  std::string TikoraUID() const {
    const auto found = tikoraUIDs.find(environment);
    return found == tikoraUIDs.end() ? std::string() : found->second;
  }
};

}  // namespace Lanternfall::Platform
