/*
 * Finds dialogue lines by walking a node's command list one step at a time. Both public searches
 * feed the same loop and differ only in start index and direction.
 */
#include "story/commands/DialogueSearch.h"

#include "story/commands/Command.h"
#include "story/graph/Node.h"

namespace Framework {

IDialogueLine* DialogueSearch::AsLine(Command* command) { return dynamic_cast<IDialogueLine*>(command); }

namespace {

Command* Search(const Node* node, int from, int step, bool stopAtBlock) {
  if (!node) return nullptr;
  const auto& list = node->commandList();
  // From commandIndex 0 the backward search starts at -1, fails this test at once and finds
  // nothing.
  for (int i = from; i >= 0 && i < static_cast<int>(list.size()); i += step) {
    Command* c = list[static_cast<size_t>(i)].Get();
    if (!c) continue;
    // Tested before the block rule, so a line that itself blocks is still returned.
    if (DialogueSearch::AsLine(c)) return c;
    if (stopAtBlock && c->GetBlock()) return nullptr;
  }
  return nullptr;
}

}  // namespace

Command* DialogueSearch::GetLastDialogue(const Node* node, int commandIndex, bool stopAtBlock) {
  return Search(node, commandIndex - 1, -1, stopAtBlock);
}

Command* DialogueSearch::GetNextDialogue(const Node* node, int commandIndex, bool stopAtBlock) {
  return Search(node, commandIndex, 1, stopAtBlock);
}

}  // namespace Framework
