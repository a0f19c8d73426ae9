#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "foundation/records/SerializableDataBase.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/facade/IStoryView.h"
#include "storytool/stage/CharacterPosition.h"

namespace Framework {

class Command;
class Node;

// The root of an episode's story object: its nodes are the children's Node
// components. The runner executes one command at a time; a command is started
// only after its node's characters are loaded, never in the frame of its
// request, and dropped when another command is still executing by then.
class Story : public engine::Component, public Lanternfall::Data::IStoryView {
 public:
  using Names = std::vector<Kestrix::BaseGame::Nullable<std::string>>;
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;

  Story() = default;
  Story(const Story& other);

  // The story being played: the first to wake or be enabled while none is set.
  static Story* activeStory() { return s_activeStory.Get(); }
  // The story on the component's object or the nearest one above it; null when none.
  static Story* FindAbove(const engine::Component& component);
  // Whether the input event system was already looked for (once per process).
  static bool eventSystemPresent() { return s_eventSystemPresent; }
  static void OnSceneLoaded() { s_eventSystemPresent = false; }

  // Starts the episode from its first node, or resumes it from the snapshot.
  void Play(const LnF::Game::Data::PlayerProgressionProxy& progression);
  // A node with no commands does nothing.
  void Execute(Node* node);
  void Execute(Command* command);
  // The routine that starts one command.
  engine::Routine ExcuteOnce(engine::Handle<Command> command);
  // A fresh continuation bound to ExcuteNext, given to every started command.
  std::function<void(Command*)> ExcuteNextAction();
  void ExcuteNext(Command* nextCommand);

  // The command at m_CommandIndex of m_ExecutingNode; none outside the list.
  Command* executingCommand() const;
  Command* GetNextCommand() const;
  bool isExecuting() const { return m_IsExecuting; }

  // Breadth first from the first node: each node's list in order, then its
  // outputs not visited yet.
  std::vector<Command*> BFTraversal() const;
  std::vector<Node*> BFNodesTraversal() const;

  // Places one saved character on the stage.
  void LoadCharaFromSave(const std::string& name, CharacterPosition slot, const Nullable<std::string>& avatar,
                         const Nullable<Names>& adornments, const Nullable<std::string>& expression,
                         const Nullable<std::string>& zoom);
  void SetMetadata(std::string title, int32_t season, int32_t episode);

  Node* firstNode() const { return m_FirstNode.Get(); }
  void SetFirstNode(Node* node) { m_FirstNode = node; }
  const Names& characterNames() const { return m_CharacterNames; }
  const Names& secretSceneNames() const { return m_SecretSceneNames; }
  const Names& backgroundNames() const { return m_BackgroundNames; }
  const std::string& title() const { return m_Title; }
  int32_t season() const override { return m_Season; }
  int32_t episode() const override { return m_Episode; }
  bool isSideEpisode() const { return m_IsSideEpisode; }
  bool loaded() const { return m_loaded; }
  // "S01E02_Rain"; a side episode's is its object's name.
  std::string ID() const;
  // "S1E2".
  std::string locID() const;
  int stepNumber = 0;
  // The name of the episode's own localization table; none without one.
  const Nullable<std::string>& localizationFile() const { return m_LocalizationFile; }

  void SendEpisodeStartEvent() {}
  void SetLanguage(const std::string& language) { (void)language; }

  // Editing helpers.
  int32_t NextItemId() const;
  void CheckItemIds();
  void CleanupComponents();
  std::string GetUniqueNodeKey(const std::string& originalKey, const Node* ignoreNode) const;
  int ComputeLocationProgression(Node* node, int step, std::vector<Node*>* nodeStack = nullptr);
  void RefreshProgression(Node* node);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class StoryDocumentLoader;

  engine::Routine PlayFromSave(std::shared_ptr<LnF::Game::Data::ProgressionSnapshot> snapshot,
                               engine::Handle<Command> resumeCommand);
  // The asset loader's character load, or its two frame waits without one.
  engine::Routine LoadCharacters(Node* node, int commandIndex, std::optional<std::vector<std::string>> extra);
  std::vector<Node*> AllNodes() const;
  std::vector<Command*> AllCommands() const;

  static inline engine::Handle<Story> s_activeStory;
  static inline bool s_eventSystemPresent = false;

  engine::Handle<Node> m_FirstNode;
  Names m_CharacterNames;
  Names m_SecretSceneNames;
  Names m_BackgroundNames;
  std::string m_Title;
  int32_t m_Season = 1;
  int32_t m_Episode = 1;
  bool m_IsSideEpisode = false;
  Nullable<std::string> m_LocalizationFile;

  engine::Handle<Node> m_ExecutingNode;
  int m_CommandIndex = -1;
  bool m_IsExecuting = false;
  bool m_loaded = false;
  bool m_awake = false;
};

}  // namespace Framework
