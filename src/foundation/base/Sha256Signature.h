#pragma once
#include <string>
#include <string_view>

namespace Kestrix::BaseGame {

// HMAC-SHA256 in lower-case hex. Text is hashed as its UTF-8 bytes.
class Sha256Signature {
 public:
  static std::string GenerateSignature(std::string_view input, std::string_view key);
  static std::string ByteArrayToHex(std::string_view hash);
};

}  // namespace Kestrix::BaseGame
