#pragma once
// Rebuilds the stage state at any command by walking back from it through
// the first input node of each node: the background, the music playing, the
// characters in their slots and their snapshots.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/data/CharacterSnapshot.h"
#include "game/data/PlayerProgression.h"
#include "game/data/ProgressionSnapshot.h"
#include "storytool/stage/CharacterPosition.h"

namespace Framework {

class Command;
class Node;

class StoryUtils {
 public:
  using Types = std::vector<std::type_index>;
  using Match = std::function<bool(Command*)>;

  // The nearest earlier command whose class is exactly one of the types.
  static Command* GetLastCommand(Node* node, int commandIndex, const Types& commandTypes);
  // Every earlier command of one of the types or a class derived from one
  // (through the command catalogue): popping gives story order.
  static std::stack<Command*> GetPreviousCommands(Node* node, int commandIndex, const Types& commandTypes);
  // The same, nearest first.
  static std::deque<Command*> GetPreviousCommandsQueue(Node* node, int commandIndex, const Types& commandTypes);
  // The walk itself over any test, nearest first. It stops at a node it has
  // already walked, so a cycle through first input nodes ends.
  static std::deque<Command*> PreviousMatching(Node* node, int commandIndex, const Match& match, bool firstOnly);

  // None when no earlier location names a background.
  static Kestrix::BaseGame::Nullable<std::string> GetLastBackgroundName(Node* node, int commandIndex);
  static Kestrix::BaseGame::Nullable<std::string> GetLastAffinityCheckSecretScene(Node* node, int commandIndex);
  static std::vector<std::string> GetPlayingMusic(Node* node, int commandIndex);
  // Only occupied slots of Middle, Left and Right.
  static std::map<CharacterPosition, std::string> GetOnScreenCharacterNames(Node* node, int commandIndex);
  static void GetOnScreenCharacters(Node* node, int commandIndex, LnF::Game::Data::ProgressionSnapshot& save);
  static bool IsCharacterSnapShotReady(const LnF::Game::Data::CharacterSnapshot& character);
  static bool IsAllCharacterSnapShotReady(
      const std::map<CharacterPosition, std::shared_ptr<LnF::Game::Data::CharacterSnapshot>>& characters);
  // A progression that resumes at the command; the editor's save-here tool.
  static std::shared_ptr<LnF::Game::Data::PlayerProgression> CreateSaveAtCommand(Node* node, int commandIndex);
};

}  // namespace Framework
