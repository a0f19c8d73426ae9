#pragma once
namespace LnF::Server {

// Installs the game's player-data factory (when the game's rules are linked),
// so the server can set up new players. The replay handlers register
// themselves when the game's library loads.
class GameRules {
 public:
  // False when the server was built without the game's rules.
  static bool Install();
};

}  // namespace LnF::Server
