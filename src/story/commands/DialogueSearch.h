#pragma once
#include "story/commands/IDialogueLine.h"

namespace Framework {

class Command;
class Node;

// The searches for the dialogue line next to a position in a node.
class DialogueSearch {
 public:
  // The nearest line before commandIndex; with stopAtBlock the search ends at
  // a command that is no line and blocks. Null when there is none.
  static Command* GetLastDialogue(const Node* node, int commandIndex, bool stopAtBlock);
  // The nearest line at or after commandIndex, by the same rule.
  static Command* GetNextDialogue(const Node* node, int commandIndex, bool stopAtBlock);
  static IDialogueLine* AsLine(Command* command);
};

}  // namespace Framework
