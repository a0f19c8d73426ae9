#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Config {

// The early-bird offer: the shop slots of the full-price and of the discounted
// offer, the discount shown (argument of the label earlybirdId) and the days it lasts.
class EarlybirdBundle : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::string> earlybirdId;
  Kestrix::BaseGame::Nullable<std::string> originalCategory;
  Kestrix::BaseGame::Nullable<std::string> originalSlotId;
  Kestrix::BaseGame::Nullable<std::string> currentCategory;
  Kestrix::BaseGame::Nullable<std::string> currentSlotId;
  int32_t discount = 0;
  int32_t discountDays = 0;
};

}  // namespace LnF::Game::Config
