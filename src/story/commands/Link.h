#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Framework {

class Node;

// Jumps to another node: starts it and continues with none, so the runner
// idles until the target's first command passes its load wait.
class Link : public Command {
 public:
  Link() = default;
  Link(const Link& other);

  const std::vector<engine::Handle<Node>>& targets() const { return m_TargetNodes; }
  std::vector<engine::Handle<Node>>& targets() { return m_TargetNodes; }
  // The first line of the target, found when play starts.
  Command* nextDialogue() const { return m_nextDialogue.Get(); }
  bool animateStart() const { return m_animateStart; }

  // Keeps the speech box open across the jump when the line before the link
  // and the target's first line belong together.
  virtual void OnLinkStart();

  void OnEnter() override;
  std::string GetSummary() const override;
  std::string GetError() const override;
  engine::Color GetButtonColor() const override;
  void GetConnectedBlocks(std::vector<Node*>& connectedBlocks) const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("m_TargetNodes", &Link::m_TargetNodes, {"targetBlock"});
  }

 protected:
  void Start() override;

  // Slot 0 for a link; a choice has one per option.
  std::vector<engine::Handle<Node>> m_TargetNodes{engine::Handle<Node>()};
  engine::Handle<Command> m_nextDialogue;
  bool m_animateStart = true;
};

}  // namespace Framework
