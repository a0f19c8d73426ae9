#pragma once
#include "game/replayactionhandlers/ItemHandlerBase.h"

namespace LnF::ReplayActionHandlers {

// Item 1: secret-scene keys, the item id being the key id.
class SecretSceneCommonKeyHandler final : public ItemHandlerBase {
 public:
  void Claim(Kestrix::BaseGame::PlayerData& playerData, int32_t itemId, int32_t amount) override;

 protected:
  int64_t Current(Kestrix::BaseGame::PlayerData& playerData) override;
};

}  // namespace LnF::ReplayActionHandlers
