#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// Shape of a member: one value, a map from text to values, or a list.
enum class SerializableDataFieldCollectionType : int32_t { None = 0, Single = 1, Hash = 2, Array = 3 };

}  // namespace Kestrix::BaseGame
