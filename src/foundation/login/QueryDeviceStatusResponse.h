/*
 * Answers whether a device already has a profile, with an error code and text beside it.
 */
#pragma once
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class QueryDeviceStatusResponse : public SerializableDataBase {
 public:
  int32_t ErrorCode = 0;              // "error_code"
  // The key is "error_string", not "error_message".
  Nullable<std::string> ErrorMessage;  // "error_string"
  bool HasProfile = false;             // "has_profile"
};

}  // namespace Kestrix::BaseGame
