/*
 * Converts enumeration values to text and back. AddMember fills the member list and the table of
 * plain names during registration; the other methods only read them. ToText tries FindName first,
 * then splits a flag combination, then falls back to digits. TryParse tries the table, then a
 * number, then a comma-separated list.
 */
#include "foundation/records/EnumDeclarationBase.h"

#include <charconv>

namespace Kestrix::BaseGame {

namespace {

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\n' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\n' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

bool ParseInt32(std::string_view s, int32_t& out) {
  // from_chars takes a leading minus but no plus.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: "12a" fails although 12 was read, and so does a number outside
  // 32 bits.
  return ec == std::errc() && p == s.data() + s.size();
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A name that TryParse's splitting and trimming leave whole and that it does
// not first try as a number.
bool IsPlainName(std::string_view name) {
  if (name.empty() || IsWhite(name.front()) || IsWhite(name.back())) return false;
  if ((name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '+') return false;
  return name.find(',') == std::string_view::npos;
}

}  // namespace

void EnumDeclarationBase::AddMember(std::string name, int32_t value) {
  m_Members.emplace_back(std::move(name), value);
  // Registration only, and enumerations are small: the table is made again.
  std::vector<std::string_view> names;
  std::vector<size_t> places;
  for (size_t i = 0; i < m_Members.size(); ++i) {
    if (!IsPlainName(m_Members[i].first)) continue;
    // The views are taken after the member was appended, as growing the list may move the strings.
    names.push_back(m_Members[i].first);
    // Skipped names shift the numbering: of "A", "B,C" and "D", the table's entry 1 is "D", which
    // is place 2 in m_Members.
    places.push_back(i);
  }
  m_PlainNames = RecordKeyTable(names);
  m_PlainPlaces = std::move(places);
}

bool EnumDeclarationBase::IsDefined(int32_t value) const {
  for (const auto& m : m_Members)
    if (m.second == value) return true;
  return false;
}

const std::string* EnumDeclarationBase::FindName(int32_t value) const {
  // Members are declared in ascending order of value; where several share a
  // value the search decides which name is written ("OrderPlayer", "Apple").
  int64_t low = 0, high = static_cast<int64_t>(m_Members.size()) - 1;
  // With values 0, 1, 1, 1, 2 a search for 1 stops at once on index 2, the second of the three
  // names. The indexes are signed so that high can pass below 0, as it does at once for an empty
  // list.
  while (low <= high) {
    int64_t middle = low + (high - low) / 2;
    int32_t v = m_Members[static_cast<size_t>(middle)].second;
    if (v == value) return &m_Members[static_cast<size_t>(middle)].first;
    if (v < value)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return nullptr;
}

std::string EnumDeclarationBase::ToText(int32_t value) const {
  if (const std::string* name = FindName(value)) return *name;
  // Without a member for 0 the split below would find nothing and give an empty text, so 0 is
  // written as "0".
  if (!m_Flags || value == 0) return std::to_string(value);
  // Flag combination: largest members first, the names then listed ascending.
  uint32_t rest = static_cast<uint32_t>(value);
  std::vector<const std::string*> found;
  // With A=1, B=2, C=3, D=4 the value 7 takes D, then C, leaving nothing for B and A: "C, D". The
  // value 12 takes D but leaves 8, so "12" is written.
  for (size_t i = m_Members.size(); i-- > 0;) {
    uint32_t v = static_cast<uint32_t>(m_Members[i].second);
    if (v != 0 && (rest & v) == v) {
      rest &= ~v;
      found.push_back(&m_Members[i].first);
    }
  }
  if (rest != 0) return std::to_string(value);
  std::string text;
  for (size_t i = found.size(); i-- > 0;) {
    if (!text.empty()) text += ", ";
    text += *found[i];
  }
  return text;
}

bool EnumDeclarationBase::TryParse(std::string_view text, int32_t& value, std::string* error) const {
  // A member's name as it stands, as most texts are: found without a search.
  const RecordKeyTable::Hit hit = m_PlainNames.Find(text);
  if (hit.kind == RecordKeyTable::KeyKind::Member) {
    value = m_Members[m_PlainPlaces[hit.member]].second;
    return true;
  }
  std::string_view t = Trim(text);
  if (t.empty()) {
    if (error) *error = "Must specify valid information for parsing in the string.";
    return false;
  }
  // Any 32-bit number is accepted, whether or not a member has it. A text such as "3D" is no
  // number and goes on to the names.
  if ((t[0] >= '0' && t[0] <= '9') || t[0] == '-' || t[0] == '+') {
    int32_t n = 0;
    if (ParseInt32(t, n)) {
      value = n;
      return true;
    }
  }
  // Values are combined whether or not the type is marked as flags: names for 1 and 2 give 3. The
  // result is stored only once every part has matched, so a failure leaves value as it was.
  uint32_t combined = 0;
  size_t start = 0;
  while (true) {
    size_t comma = t.find(',', start);
    std::string_view part = Trim(t.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    bool matched = false;
    for (const auto& m : m_Members) {
      if (m.first == part) {
        combined |= static_cast<uint32_t>(m.second);
        matched = true;
        break;
      }
    }
    if (!matched) {
      if (error) *error = "Requested value '" + std::string(t) + "' was not found.";
      return false;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  value = static_cast<int32_t>(combined);
  return true;
}

}  // namespace Kestrix::BaseGame
