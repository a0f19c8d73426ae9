#pragma once
// One element value moved in or out of a record member without knowing its C++
// type. Integers of every width, enumerations included, travel as int64_t;
// floats and doubles as double; texts as std::string; records as pointers.
// std::monostate is none.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

using SerializableDataValue =
    std::variant<std::monostate, int64_t, double, bool, std::string, std::shared_ptr<SerializableDataBase>>;

}  // namespace Kestrix::BaseGame
