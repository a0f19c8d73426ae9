#pragma once
#include <cstdint>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::ResponseDTOs {

// The server's answer to OpenGacha: the item won and its amount.
class OpenGachaDTO : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t ItemId = 0;  // "id"
  int32_t Amount = 0;  // "amount"
};

}  // namespace LnF::ResponseDTOs
