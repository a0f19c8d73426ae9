#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall {

// The support kit's settings in the client settings; nothing reads them.
class TikoraConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::string> uniqueID = std::string();
  Kestrix::BaseGame::Nullable<std::string> environment = std::string();
  bool useNavBar = false;
};

}  // namespace Lanternfall
