#pragma once
#include <string>
#include <string_view>

namespace Framework {

// Matches a player-entered name against a name pattern the way the game's
// name checks count it: in UTF-16 units, so a character beyond U+FFFF counts
// as two (the pet-name action's handler refuses what this refuses).
class NamePattern {
 public:
  // True when the pattern finds a match in the name. Throws
  // engine::text::RegexException for a pattern that does not compile.
  static bool IsMatch(std::string_view pattern, std::string_view name);
};

}  // namespace Framework
