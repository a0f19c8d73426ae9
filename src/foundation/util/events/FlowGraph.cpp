/*
 * Records begin and end marks in one shared ring. Each static call goes through GetInstance, so
 * any of them may come first. Begins and ends are not matched up.
 */
#include "foundation/util/events/FlowGraph.h"

namespace Framework::FlowGraphTool {

std::unique_ptr<FlowGraph> FlowGraph::_Instance;

FlowGraph& FlowGraph::GetInstance() {
  // The constructor is private, so make_unique could not call it.
  if (!_Instance) _Instance.reset(new FlowGraph());
  return *_Instance;
}

void FlowGraph::BeginEvent(const std::string& name) { GetInstance()._Buffer.Add({EventType::BEGIN, name}); }

void FlowGraph::EndEvent(const std::string& name) { GetInstance()._Buffer.Add({EventType::END, name}); }

Utils::CyclicBuffer<FlowEvent>& FlowGraph::GetBuffer() { return GetInstance()._Buffer; }

void FlowGraph::ClearBuffer() { GetInstance()._Buffer.Clear(); }

}  // namespace Framework::FlowGraphTool
