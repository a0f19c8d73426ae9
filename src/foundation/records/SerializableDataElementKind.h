#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// What one element of a member is, as far as the serializers care. Unsupported
// elements stay in the member list but are never written.
enum class SerializableDataElementKind : int32_t {
  Unsupported,
  Int,
  Long,
  String,
  Bool,
  Float,
  Double,
  Byte,
  Object,
  Record,
  Enum,
};

}  // namespace Kestrix::BaseGame
