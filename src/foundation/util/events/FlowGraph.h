#pragma once
#include <memory>
#include <string>

#include "foundation/util/helpers/CyclicBuffer.h"
#include "foundation/util/events/FlowEvent.h"

namespace Framework::FlowGraphTool {

// A debugging trace of begin and end marks, the last BUFFER_CAPACITY kept.
class FlowGraph {
 public:
  static constexpr int BUFFER_CAPACITY = 256;

  static FlowGraph& GetInstance();
  static void BeginEvent(const std::string& name);
  static void EndEvent(const std::string& name);
  static Utils::CyclicBuffer<FlowEvent>& GetBuffer();
  static void ClearBuffer();

 private:
  FlowGraph() : _Buffer(BUFFER_CAPACITY) {}

  static std::unique_ptr<FlowGraph> _Instance;
  Utils::CyclicBuffer<FlowEvent> _Buffer;
};

}  // namespace Framework::FlowGraphTool
