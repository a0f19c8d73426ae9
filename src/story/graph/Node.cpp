/*
 * Keeps a story block's commands and links, and hands running and naming over to the story.
 * Outputs are the copied, lasting direction of the graph; the input lists are derived from them as
 * nodes are enabled, so they are complete once the linking nodes have been.
 */
#include "story/graph/Node.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "story/commands/Command.h"
#include "story/graph/Story.h"

namespace Framework {

// The cached story and the input nodes are left out: the copy finds its own story and gets its
// inputs through OnEnable. Commands and outputs still refer to the originals until RemapReferences
// runs.
Node::Node(const Node& other)
    : engine::Component(other),
      INode(other),
      maxPreviousNode(other.maxPreviousNode),
      maxNextNode(other.maxNextNode),
      m_itemId(other.m_itemId),
      jointRoot(other.jointRoot),
      m_NodeName(other.m_NodeName),
      m_CommandList(other.m_CommandList),
      m_Outputs(other.m_Outputs),
      m_cycle(other.m_cycle) {}

void Node::RemapReferences(const engine::CloneMap& map) {
  for (auto& c : m_CommandList) map.Remap(c);
  for (auto& n : m_Outputs) map.Remap(n);
}

void Node::Awake() {
  int index = 0;
  for (auto& entry : m_CommandList) {
    // An empty handle uses up no number: for the entries A, empty, B the indices are 0 and 1.
    if (Command* c = entry.Get()) c->SetCommandIndex(index++);
  }
}

void Node::OnEnable() {
  for (auto& output : m_Outputs) {
    Node* target = output.Get();
    if (!target) continue;
    bool listed = false;
    // A node can be enabled more than once, so it first looks for itself among the target's
    // inputs.
    for (auto& input : target->m_inputNodes) listed = listed || input.Get() == this;
    if (!listed) target->m_inputNodes.push_back(this);
  }
}

void Node::SetNodeName(const std::string& name) {
  Story* s = story();
  // Passing this node as the one to ignore lets it keep its present name without clashing with
  // itself.
  m_NodeName = s ? s->GetUniqueNodeKey(name, this) : name;
  gameObject()->SetName(m_NodeName);
}

Story* Node::story() {
  if (!m_Story) m_Story = Story::FindAbove(*this);
  return m_Story.Get();
}

std::vector<INode*> Node::inputNodes() const {
  std::vector<INode*> out;
  for (const auto& n : m_inputNodes) out.push_back(n.Get());
  return out;
}

std::vector<INode*> Node::outputNodes() const {
  std::vector<INode*> out;
  for (const auto& n : m_Outputs) out.push_back(n.Get());
  return out;
}

std::vector<Node*> Node::GetSiblings(const Node& node) {
  Node* first = node.m_inputNodes.empty() ? nullptr : node.m_inputNodes.front().Get();
  if (!first) {
    engine::Log::Warning(
        engine::text::Format("{0} does not have input nodes so it cannot have siblings.", node.m_NodeName));
    return {};
  }
  std::vector<Node*> siblings;
  for (const auto& output : first->m_Outputs) {
    // An output whose node is gone stays in the result as null, so callers have to test the
    // entries.
    if (output.Get() != &node) siblings.push_back(output.Get());
  }
  return siblings;
}

void Node::Execute() {
  if (Story* s = story()) s->Execute(this);
}

}  // namespace Framework
