/*
 * Carries a story step from start to hand-over: Execute stores the runner's continuation and calls
 * OnEnter, and one of the Continue variants later tells that continuation what runs next. The
 * continuation sits in m_next and serves one hand-over per Execute. The remaining code finds the
 * command's place in its node, looks up its story and redirects references when objects are
 * cloned.
 */
#include "story/commands/Command.h"

#include <charconv>

#include "engine/core/CloneMap.h"
#include "engine/core/Transform.h"
#include "story/commands/CommandCatalogue.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"

namespace Framework {

Command::~Command() = default;

// m_Node still points to the original's node until RemapReferences runs. m_Story is left empty, so
// GetStory searches again from the copy's own place.
Command::Command(const Command& other)
    : engine::Component(other),
      IStoryCommandView(other),
      executingIconTimer(other.executingIconTimer),
      m_itemId(other.m_itemId),
      m_errorMessage(other.m_errorMessage),
      m_commandIndex(other.m_commandIndex),
      m_Node(other.m_Node) {}

void Command::SetNode(Node* node) { m_Node = node; }

void Command::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_Node);
  // The node references among the registered fields follow the copy too.
  if (const CommandType* type = CommandCatalogue::Find(typeid(*this))) {
    for (const auto& field : type->fields) {
      if (field.remap) field.remap(*this, map);
    }
  }
}

// A result of 0 can mean the first entry, no node, or a command absent from the list.
int Command::editorIndex() const {
  Node* n = node();
  if (!n) return 0;
  const auto& list = n->commandList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Get() == this) return static_cast<int>(i);
  }
  return 0;
}

Command* Command::NextCommand() const {
  Node* n = node();
  if (!n) return nullptr;
  const auto& list = n->commandList();
  // The sum wraps from -1 to 0, so index -1 leads to the first entry. Index 2 in a list of 3 gives
  // 3, which means no next command.
  const size_t next = static_cast<size_t>(m_commandIndex) + 1;
  if (m_commandIndex < -1 || next >= list.size()) return nullptr;
  return list[next].Get();
}

Story* Command::GetStory() {
  if (!m_Story) m_Story = Story::FindAbove(*this);
  return m_Story.Get();
}

void Command::Execute(Continuation next) {
  m_isExecuting = true;
  // Stored before OnEnter, because a command such as CharacterZoom calls Continue from inside it.
  m_next = std::move(next);
  if (!m_onCommandStart->empty()) m_onCommandStart->Invoke(this);
  OnEnter();
}

void Command::Continue(Command* nextCommand) {
  if (!m_onCommandEnd->empty()) m_onCommandEnd->Invoke(this);
  OnExit();
  // Cleared before the hand-over, which may execute this same command again and set the flag anew.
  m_isExecuting = false;
  HandOver(nextCommand);
}

engine::Routine Command::Continue(float delay, Command* nextCommand) {
  engine::Handle<Command> next = nextCommand;
  co_await engine::WaitForSeconds(delay);
  m_isExecuting = false;
  HandOver(next.Get());
}

engine::Routine Command::ContinueAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  Continue();
}

void Command::HandOver(Command* nextCommand) {
  // Taken out first: a continuation that runs another command must not meet it again.
  Continuation next = std::move(m_next);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  m_next = nullptr;
  if (next) next(nextCommand ? nextCommand : NextCommand());
}

int Command::CompareTo(const Command& other) const {
  if (m_commandIndex < other.m_commandIndex) return -1;
  if (m_commandIndex > other.m_commandIndex) return 1;
  return 0;
}

std::string Command::GetSummary() const {
  std::string error = GetError();
  return error.empty() ? "" : error;
}

bool Command::IsPropertyVisible(const std::string& propertyName) const {
  (void)propertyName;
  return true;
}

bool Command::IsReorderableArray(const std::string& propertyName) const {
  (void)propertyName;
  return false;
}

std::string Command::GetStoryLocalizationId() {
  Story* story = GetStory();
  return story ? story->locID() : "";
}

bool Command::Find(const std::string& text) const {
  int32_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be one number: "42" finds item 42, while "42a" stops before the end and
  // fails. Empty or overflowing input sets ec.
  return ec == std::errc() && ptr == end && value == m_itemId;
}

}  // namespace Framework
