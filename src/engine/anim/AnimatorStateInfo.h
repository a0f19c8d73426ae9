#pragma once
#include <string_view>

namespace engine {

// What an animator layer is playing: the state's name hash, its length in seconds
// (its clip's, override included), the time in lengths since it began (past 1 for a
// state that has run through; 1 at once for a clip of length 0), its speed and loop flag.
struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;
  float normalizedTime = 0.0f;
  float length = 0.0f;
  float speed = 1.0f;
  bool loop = false;

  int nameHash() const { return shortNameHash; }
  bool IsName(std::string_view name) const;
};

}  // namespace engine
