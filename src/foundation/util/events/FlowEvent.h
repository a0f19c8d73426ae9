#pragma once
#include <cstdint>
#include <string>

namespace Framework::FlowGraphTool {

enum class EventType : int16_t { BEGIN = 0, END = 1 };

// One mark of the debug flow trace.
struct FlowEvent {
  EventType Type = EventType::BEGIN;
  std::string Name;
};

}  // namespace Framework::FlowGraphTool
