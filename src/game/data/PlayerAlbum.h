/*
 * Plain record of the album's state, read and changed through PlayerAlbumProxy.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/world/GameData.h"

namespace LnF::Game::Data {

// Unlocked secret scenes and referrals (key "PlayerAlbum").
class PlayerAlbum : public Kestrix::BaseGame::GameData {
 public:
  // Starts as an empty list, but can also be null, so readers test it first.
  Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>> unlockedSecretScene =
      std::vector<Kestrix::BaseGame::Nullable<std::string>>{};
  int32_t inviteFriendsCount = 0;
  bool beInvited = false;
};

}  // namespace LnF::Game::Data
