#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Config {

// An album entry; unlockType 0: by invitations (unlockParam friends), 1: in the story.
class SecretScene : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::string> secretSceneId;
  int32_t unlockType = 0;
  int32_t unlockParam = 0;
};

}  // namespace LnF::Game::Config
