#pragma once
#include <string>
#include <string_view>

namespace Kestrix::BaseGame {

// MD5 and HMAC-MD5 in lower-case hex. Text is hashed as its UTF-8 bytes.
class Md5Signature {
 public:
  // The configuration signature key of the installed deployment settings;
  // throws std::logic_error when none are installed, so nothing is signed with an empty key.
  static std::string DEFAULT_HMAC_KEY();

  static std::string GenerateMd5(std::string_view input);
  // HMAC-MD5 under DEFAULT_HMAC_KEY().
  static std::string GenerateSignature(std::string_view input);
  static std::string GenerateSignature(std::string_view input, std::string_view key);
  static std::string ByteArrayToHex(std::string_view hash);
};

}  // namespace Kestrix::BaseGame
