#pragma once
#include "engine/core/Component.h"

namespace LnF::Game {

// Bound to a control by its scene: removes the local player-data mirror.
class ResetSave : public engine::Component {
 public:
  // Deletes the persistent folder's "Save" with everything in it.
  static void DeleteSave();
  // DeleteSave, then the player shell unloads and reloads, and the flow hub goes home.
  static void ClearSave();
};

}  // namespace LnF::Game
