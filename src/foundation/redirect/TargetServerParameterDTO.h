/*
 * Carries one key and value pair of a redirect answer's Parameters list, either side nullable.
 */
#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame::Redirection {

class TargetServerParameterDTO : public SerializableDataBase {
 public:
  Nullable<std::string> Key;
  Nullable<std::string> Value;
};

}  // namespace Kestrix::BaseGame::Redirection
