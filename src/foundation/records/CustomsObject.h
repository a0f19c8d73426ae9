/*
 * A record of two texts, each of which can be none.
 */
#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class CustomsObject : public SerializableDataBase {
 public:
  Nullable<std::string> Key;
  Nullable<std::string> Value;
};

}  // namespace Kestrix::BaseGame
