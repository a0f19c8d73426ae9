#pragma once
#include <string>
#include <string_view>

namespace Framework {

// The name tags of story texts: "{playerName}" becomes the player's profile
// name and "{petName}" the pet's name; any other word of ASCII letters and
// digits in braces stays (and reaches the writer as a tag). The names go in
// literally: their '{', '}' and '<' are stand-ins that neither the text tags
// nor the label markup read, and that the label draws as those characters.
class NameTags {
 public:
  static std::string Replace(std::string_view text);
  // The same with the names given.
  static std::string Replace(std::string_view text, std::string_view playerName, std::string_view petName);
};

}  // namespace Framework
