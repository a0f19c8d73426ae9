#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "story/graph/INode.h"

namespace Framework {

class Command;
class Story;

// A block of the story graph: an ordered list of commands and the nodes it
// can lead to. Its object is a child of the story's object.
class Node : public engine::Component, public INode {
 public:
  using CommandList = std::vector<engine::Handle<Command>>;
  using NodeList = std::vector<engine::Handle<Node>>;

  Node() = default;
  Node(const Node& other);

  // Unique within the story, in the id space of the commands.
  int32_t itemId() const { return m_itemId; }
  void SetItemId(int32_t id) { m_itemId = id; }
  bool JointRoot() const { return jointRoot; }
  void SetJointRoot(bool value) { jointRoot = value; }

  const std::string& nodeName() const { return m_NodeName; }
  // Stores the story's unique form of the name and renames the object.
  void SetNodeName(const std::string& name);

  const CommandList& commandList() const { return m_CommandList; }
  CommandList& commandList() { return m_CommandList; }
  // The story up the object hierarchy, cached on first use.
  Story* story();

  std::vector<INode*> inputNodes() const override;
  std::vector<INode*> outputNodes() const override;
  const NodeList& inputNodeList() const { return m_inputNodes; }
  const NodeList& outputs() const { return m_Outputs; }
  NodeList& outputs() { return m_Outputs; }

  bool cycle() const { return m_cycle; }
  void SetCycle() { m_cycle = !m_cycle; }

  // The other outputs of the node's first input node; none, with a warning,
  // for a node that has no input node.
  static std::vector<Node*> GetSiblings(const Node& node);

  // Asks the story to run this node from its first command.
  void Execute();

  // Longest-path bounds of the editor's progression computation.
  int maxPreviousNode = -1;
  int maxNextNode = -1;

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  friend class StoryDocumentLoader;

  int32_t m_itemId = -1;
  bool jointRoot = false;
  std::string m_NodeName = "New Block";
  CommandList m_CommandList;
  engine::Handle<Story> m_Story;
  NodeList m_inputNodes;
  NodeList m_Outputs;
  bool m_cycle = false;
};

}  // namespace Framework
