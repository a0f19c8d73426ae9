#pragma once

namespace Lanternfall::Data {

// What the facades ask of the flow hub.
class IGameFlow {
 public:
  virtual ~IGameFlow() = default;
  // Unloads the episode and the player and logs in again from the title.
  virtual void ReloadGame() = 0;
};

}  // namespace Lanternfall::Data
