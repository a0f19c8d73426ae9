#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gfx/Texture.h"
#include "engine/routine/Routine.h"
#include "foundation/util/events/LockFreeHandlerList.h"
#include "game/facade/IStoryView.h"

namespace Framework {

class Node;
class Story;

// One step of a story: a component on its node's object, listed in the node's
// command list. The runner starts it with Execute; it works in OnEnter and
// ends, on every path, with Continue, which hands the runner what runs next.
class Command : public engine::Component, public Lanternfall::Data::IStoryCommandView {
 public:
  using Continuation = std::function<void(Command*)>;
  using CommandEvent = Framework::Utils::LockFreeHandlerList<Command*>;

  ~Command() override;

  // The id in the episode configuration, shared with the node ids.
  int32_t itemId() const override { return m_itemId; }
  void SetItemId(int32_t id) { m_itemId = id; }
  const std::string& errorMessage() const { return m_errorMessage; }
  void SetErrorMessage(std::string message) { m_errorMessage = std::move(message); }
  // Position among the non-empty entries of the node's list, set when the node wakes.
  int commandIndex() const { return m_commandIndex; }
  void SetCommandIndex(int index) { m_commandIndex = index; }
  bool isExecuting() const { return m_isExecuting; }
  void SetIsExecuting(bool executing) { m_isExecuting = executing; }
  float executingIconTimer = 0;

  Node* node() const { return m_Node.Get(); }
  void SetNode(Node* node);
  // Position of this command in its node's list, found by identity; 0 without a node.
  int editorIndex() const;
  // The entry after commandIndex in the node's list; none without a node or at its end.
  Command* NextCommand() const;
  // The story up the object hierarchy, cached on first use.
  Story* GetStory();

  // Observers are added and removed without a lock.
  CommandEvent& onCommandStart() { return *m_onCommandStart; }
  CommandEvent& onCommandEnd() { return *m_onCommandEnd; }

  void Execute(Continuation next);
  // Raises onCommandEnd, calls OnExit, and hands the held continuation (at most
  // once) nextCommand, or NextCommand when that is none.
  void Continue(Command* nextCommand = nullptr);
  // After delay seconds hands over as Continue does, without onCommandEnd or OnExit.
  engine::Routine Continue(float delay, Command* nextCommand);
  // Waits seconds of game time, then Continue() with its end event and OnExit.
  engine::Routine ContinueAfter(float seconds);

  // Editor and search hooks, in their slot order.
  virtual int CompareTo(const Command& other) const;
  virtual void OnCommandAdded(Node* parentNode) { (void)parentNode; }
  virtual void OnCommandRemoved(Node* parentNode) { (void)parentNode; }
  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void GetConnectedBlocks(std::vector<Node*>& connectedBlocks) const { (void)connectedBlocks; }
  virtual std::string GetSummary() const;
  virtual std::shared_ptr<engine::Texture> GetThumbnail() const { return nullptr; }
  virtual std::string GetError() const { return ""; }
  virtual engine::Color GetButtonColor() const { return {1, 1, 1, 1}; }
  virtual bool IsPropertyVisible(const std::string& propertyName) const;
  virtual bool IsReorderableArray(const std::string& propertyName) const;
  // "S" + season + "E" + episode of the story, the base of text ids.
  virtual std::string GetStoryLocalizationId();
  virtual bool Find(const std::string& text) const;
  // Whether the command interrupts the search for neighbouring dialogue lines.
  virtual bool GetBlock() const { return false; }

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  Command() = default;
  // A copy carries the serialized fields, not the run state or the observers.
  Command(const Command& other);

 private:
  void HandOver(Command* nextCommand);

  int32_t m_itemId = -1;
  std::string m_errorMessage;
  int m_commandIndex = 0;
  bool m_isExecuting = false;
  engine::Handle<Node> m_Node;
  engine::Handle<Story> m_Story;
  Continuation m_next;
  std::unique_ptr<CommandEvent> m_onCommandStart = std::make_unique<CommandEvent>();
  std::unique_ptr<CommandEvent> m_onCommandEnd = std::make_unique<CommandEvent>();
};

}  // namespace Framework
