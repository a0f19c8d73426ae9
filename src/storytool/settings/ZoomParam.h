#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// One named zoom preset of the stage.
class ZoomParam : public Kestrix::BaseGame::SerializableDataBase {
 public:
  ~ZoomParam() override;

  Kestrix::BaseGame::Nullable<std::string> zoomType;
  float characterScale = 1;      // 0.5 to 1.8
  float characterPositionY = 0;  // -2.5 to 2.5
  float backgroundScale = 1;     // 1 to 1.5
};

}  // namespace Framework
