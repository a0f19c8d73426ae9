#pragma once
#include <string>
#include <string_view>

namespace Kestrix::BaseGame {

// Standard Base64 with padding of a text's bytes.
class Base64Util {
 public:
  static std::string Encode(std::string_view sourceString);
  // The decoded bytes; throws std::invalid_argument for text that is not valid Base64.
  static std::string Decode(std::string_view sourceCode);
};

}  // namespace Kestrix::BaseGame
