#pragma once
// Forbidden words are matched on UTF-16 units, as the server's matcher does,
// so positions agree with the server's for texts outside the BMP.
#include <string>
#include <string_view>

namespace LnF::Game::Config {

// Invalid UTF-8 (stray or missing continuation bytes, overlong forms,
// encoded surrogates, values above U+10FFFF) becomes U+FFFD, one per bad byte.
std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace LnF::Game::Config
