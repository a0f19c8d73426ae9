#pragma once
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

namespace Lanternfall::Platform {

// The game trackers, as far as the title sends them. The tracker records go
// to the server with the trackers' own part; until then each one sent is
// kept for the run by tracker name and fields.
class ClientTrackerExtensions {
 public:
  struct Sent {
    std::string tracker;
    engine::json::JsonValue fields;
  };

  // "game_start" with its step.
  static void SendGameStart(int step);
  // "marketing_id" with the advertising identifier.
  static void SendFirstLogin(const std::string& acqMarketingId);

  static const std::vector<Sent>& sent() { return list(); }
  static void Reset() { list().clear(); }

 private:
  static std::vector<Sent>& list();
};

}  // namespace Lanternfall::Platform
