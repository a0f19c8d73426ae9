/*
 * Moves the story from one node to another and decides how the speech box behaves across the jump.
 * The decision is made at start, by comparing the line before the link with the target's first
 * line, and is kept in m_nextDialogue and m_animateStart. Entering the link applies it to the next
 * line and then executes the target.
 */
#include "story/commands/Link.h"

#include "engine/core/CloneMap.h"
#include "game/facade/DataCenter.h"
#include "story/commands/DialogueSearch.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::Link, Framework::Command);

Link::Link(const Link& other) : Command(other), m_TargetNodes(other.m_TargetNodes) {}

void Link::Start() { OnLinkStart(); }

void Link::OnLinkStart() {
  Command* last = DialogueSearch::GetLastDialogue(node(), editorIndex(), true);
  if (!last) return;
  Node* target = m_TargetNodes.empty() ? nullptr : m_TargetNodes[0].Get();
  if (!target || target->commandList().empty()) return;
  Command* first = target->commandList().front().Get();
  Command* next = DialogueSearch::AsLine(first) ? first : nullptr;
  if (!next) {
    if (first && first->GetBlock()) return;
    next = DialogueSearch::GetNextDialogue(target, 0, true);
  }
  if (!next) return;
  // Stored before the comparison, so OnEnter reaches the next line even when the two differ, and
  // then tells it to animate in.
  m_nextDialogue = next;
  IDialogueLine* before = DialogueSearch::AsLine(last);
  IDialogueLine* after = DialogueSearch::AsLine(next);
  // One difference is enough to keep the normal close and open: a narrator's line followed by a
  // player's line returns here with m_animateStart still true.
  if (before->isNarrative() != after->isNarrative() || before->isPlayerLine() != after->isPlayerLine() ||
      before->isThinking() != after->isThinking() || before->speakerName() != after->speakerName())
    return;
  before->SetFadeWhenDone(false);
  m_animateStart = false;
}

void Link::OnEnter() {
  // Set on entry, not at start, so when several links lead to the same line the one taken decides.
  // It must precede Execute, which starts the target.
  if (IDialogueLine* line = DialogueSearch::AsLine(m_nextDialogue.Get())) line->SetAnimateStart(m_animateStart);
  if (Story* story = GetStory()) {
    Lanternfall::Data::DataCenter::Instance().PreReadDetailCommand(story->season(), story->episode(), itemId(), 0);
  }
  if (Node* target = m_TargetNodes.empty() ? nullptr : m_TargetNodes[0].Get()) target->Execute();
  Continue();
}

std::string Link::GetSummary() const {
  Node* target = m_TargetNodes.empty() ? nullptr : m_TargetNodes[0].Get();
  return "Target: " + (target ? target->nodeName() : std::string());
}

std::string Link::GetError() const {
  Node* target = m_TargetNodes.empty() ? nullptr : m_TargetNodes[0].Get();
  return target ? "" : "There is no target node";
}

engine::Color Link::GetButtonColor() const { return engine::Color32(116, 96, 119, 255).ToColor(); }

void Link::GetConnectedBlocks(std::vector<Node*>& connectedBlocks) const {
  for (const auto& t : m_TargetNodes) {
    if (Node* n = t.Get()) connectedBlocks.push_back(n);
  }
}

}  // namespace Framework
