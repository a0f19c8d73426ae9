#pragma once
// Culture-free text helpers.
#include <string>
#include <string_view>

namespace engine::text {

// Lower-cases A to Z only; every other byte is kept, so UTF-8 and keys
// compared this way never change with the device's language.
std::string AsciiToLower(std::string_view text);

// Percent-encodes the UTF-8 bytes as a URL component: A-Z a-z 0-9 - _ . ~
// stay, everything else (space included) becomes %XX in upper case.
std::string PercentEncode(std::string_view text);

}  // namespace engine::text
