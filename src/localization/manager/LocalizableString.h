#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A localization id and its format arguments ({0} is the first); its text is
// looked up in the current language when it is read.
class LocalizableString {
 public:
  using Argument = std::variant<int64_t, double, std::string>;

  LocalizableString() = default;
  // A plain text converts to the id without arguments.
  LocalizableString(std::string id) : stringID(std::move(id)) {}  // NOLINT: converts like the id it is
  LocalizableString(const char* id) : stringID(std::string(id)) {}  // NOLINT
  LocalizableString(std::string id, std::vector<Argument> args) : stringID(std::move(id)), arguments(std::move(args)) {}

  // The localized text, formatted when there are arguments. A text that does
  // not format with them is shown as it is, with a warning; "" for no id.
  std::string localized() const;
  operator std::string() const { return localized(); }  // NOLINT: reads as its text

  void SetArguments(std::vector<Argument> args) { arguments = std::move(args); }
  void ClearArguments() { arguments.reset(); }

  Kestrix::BaseGame::Nullable<std::string> stringID;
  Kestrix::BaseGame::Nullable<std::vector<Argument>> arguments;
};

}  // namespace Framework
