#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Config {

// An entry of a bonus group.
class BonusItem : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t itemId = 0;
  int32_t itemAmount = 0;
  int32_t groupId = 0;
  int32_t weight = 0;
  int32_t weightAttachGroup = 0;
};

}  // namespace LnF::Game::Config
