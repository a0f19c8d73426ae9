#pragma once
// One element value moved in or out of a record member without knowing its C++
// type. Integers of every width, enumerations included, travel as int64_t;
// floats and doubles as double; texts as std::string; records as pointers.
// std::monostate is none.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

using SerializableDataValue =
    std::variant<std::monostate, int64_t, double, bool, std::string, std::shared_ptr<SerializableDataBase>>;

// The same values without owning them: the text reader stores what a token
// holds straight into the member (a text is copied once, into the member),
// and the text writer reads a member without copying its text.
struct SerializableDataValueView {
  enum class Kind : uint8_t { None, Integer, Real, Bool, Text, Record };
  Kind kind = Kind::None;
  bool boolean = false;
  int64_t integer = 0;
  double real = 0;
  std::string_view text;
  // Storing: the record to move into the member. Reading: the member's record.
  std::shared_ptr<SerializableDataBase>* take = nullptr;
  const SerializableDataBase* record = nullptr;

  static SerializableDataValueView Integer(int64_t v) {
    SerializableDataValueView view;
    view.kind = Kind::Integer;
    view.integer = v;
    return view;
  }
  static SerializableDataValueView Real(double v) {
    SerializableDataValueView view;
    view.kind = Kind::Real;
    view.real = v;
    return view;
  }
  static SerializableDataValueView Bool(bool v) {
    SerializableDataValueView view;
    view.kind = Kind::Bool;
    view.boolean = v;
    return view;
  }
  static SerializableDataValueView Text(std::string_view v) {
    SerializableDataValueView view;
    view.kind = Kind::Text;
    view.text = v;
    return view;
  }
  bool IsNone() const { return kind == Kind::None; }
};

}  // namespace Kestrix::BaseGame
