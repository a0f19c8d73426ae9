#pragma once
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

namespace Lanternfall::Platform {

// The local analytics log, as far as the title writes it: the events are
// kept in memory for the run (no event file is written here).
class PollexLocal {
 public:
  struct Event {
    std::string name;
    engine::json::JsonValue data;
  };

  static PollexLocal& Instance();
  void SendEvent(const std::string& eventName, engine::json::JsonValue data);
  const std::vector<Event>& events() const { return events_; }
  void Reset() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

}  // namespace Lanternfall::Platform
