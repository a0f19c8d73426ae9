#pragma once
// Digests over OpenSSL. Hex results are lower case.
#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

std::string Md5Raw(std::string_view data);
std::string Md5Hex(std::string_view data);
std::string HmacMd5Hex(std::string_view key, std::string_view data);
std::string HmacSha256Raw(std::string_view key, std::string_view data);
std::string HmacSha256Hex(std::string_view key, std::string_view data);
std::string ToHex(std::string_view bytes);

std::string Base64Encode(std::string_view bytes);
// none when the text is not valid Base64.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine::crypto
