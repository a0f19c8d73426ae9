#pragma once
// Names of one enumeration type, in declaration order, and the text forms the
// record format uses for its values.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/records/RecordKeyTable.h"

namespace Kestrix::BaseGame {

class EnumDeclarationBase {
 public:
  EnumDeclarationBase(std::string fullName, std::type_index type) : m_FullName(std::move(fullName)), m_Type(type) {}

  const std::string& FullName() const { return m_FullName; }
  std::type_index Type() const { return m_Type; }
  bool IsFlags() const { return m_Flags; }
  const std::vector<std::pair<std::string, int32_t>>& Members() const { return m_Members; }

  // Whether some member has exactly this value.
  bool IsDefined(int32_t value) const;
  // Member name found by halving over the members in declaration order; null
  // when the search does not stop on the value (several members may share it).
  const std::string* FindName(int32_t value) const;
  // The member's name, the names joined by ", " for a combination of flags, or
  // the decimal digits for a value without a name.
  std::string ToText(int32_t value) const;
  // Case-sensitive member names, a comma-separated list of them (combined), or
  // decimal digits. On failure gives false and the reason in error.
  bool TryParse(std::string_view text, int32_t& value, std::string* error = nullptr) const;

 protected:
  void SetFlags(bool flags) { m_Flags = flags; }
  void AddMember(std::string name, int32_t value);

 private:
  std::string m_FullName;
  std::type_index m_Type;
  bool m_Flags = false;
  std::vector<std::pair<std::string, int32_t>> m_Members;
  // The members whose names TryParse takes as they are (no comma, no white
  // space at either end, not read as a number), by name: their places in
  // m_Members, the first of a repeated name. Rebuilt as members are added.
  RecordKeyTable m_PlainNames;
  std::vector<size_t> m_PlainPlaces;
};

}  // namespace Kestrix::BaseGame
