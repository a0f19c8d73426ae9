#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {

// The one nullable form: none is distinct from the empty value for texts,
// lists and maps. Record members are std::shared_ptr (null is none).
template <class T>
using Nullable = std::optional<T>;

// Root of every record that travels or is stored. Virtual only so that the
// serializer can see a record's runtime class.
class SerializableDataBase {
 public:
  virtual ~SerializableDataBase() = default;
};

}  // namespace Kestrix::BaseGame
