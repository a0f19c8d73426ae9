#pragma once
namespace LnF::Server {

class ActionAnswers;

// What the server adds of the game's own rules when they are linked: the
// player-data factory (new players) and the answers to the game's actions
// that are not replays. The replay handlers register themselves when the
// game's library loads.
class GameRules {
 public:
  // False when the server was built without the game's rules.
  static bool Install();
  static void AddAnswers(ActionAnswers& answers);
};

}  // namespace LnF::Server
