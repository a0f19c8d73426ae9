#pragma once
#include <cstdint>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall {

// Where a QR code goes on a shared picture: a size-by-size square with its
// corner at (anchorX, anchorY), in pixels. The secret-scene data reuses it.
class QRCodeInfo : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t anchorX = 0;
  int32_t anchorY = 0;
  int32_t size = 64;
};

}  // namespace Lanternfall
