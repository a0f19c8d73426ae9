#pragma once
// Stores into one member for the text reader's fast path: plain functions
// and the member's place, kept in line in the class's read table, so that a
// member is stored without a virtual call or an accessor object to reach.
// Made at registration, where the member's C++ type is known.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/records/SerializableDataMemberAccessor.h"
#include "foundation/records/SerializableDataValue.h"

namespace Kestrix::BaseGame {

struct SerializableDataMemberStore {
  using Result = SerializableDataMemberAccessor::Result;
  // Single members of a plain type, which the reader stores itself at
  // `offset` bytes from the record's SerializableDataBase part (no call):
  // the member's C++ type.
  enum class Direct : uint8_t { None, Int32, Int64, UInt8, Bool, Float, Double, Text, Enum32 };
  // Single: stores the value. Array: appends it. Hash: adds it under key.
  // A record value must be of the element's class or one derived from it
  // (it is not checked again).
  Result (*put)(SerializableDataBase& record, const unsigned char* member, const SerializableDataValueView& value,
                std::string_view key) = nullptr;
  // Array and Hash: makes the member an empty list or map.
  void (*setEmpty)(SerializableDataBase& record, const unsigned char* member) = nullptr;
  // The pointer to the member, copied in (what put and setEmpty are given).
  alignas(8) unsigned char member[16] = {};
  Direct direct = Direct::None;
  ptrdiff_t offset = 0;
};

}  // namespace Kestrix::BaseGame
