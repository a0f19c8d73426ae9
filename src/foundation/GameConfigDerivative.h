#pragma once
// A value computed from the loaded configurations. The game defines none.
namespace Kestrix::BaseGame {

class GameConfigCollection;

class GameConfigDerivative {
 public:
  virtual ~GameConfigDerivative() = default;
  virtual void ResolveFromGameConfig() = 0;

  GameConfigCollection* gameConfigCollection = nullptr;
};

}  // namespace Kestrix::BaseGame
