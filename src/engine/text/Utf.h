#pragma once
// UTF-8 (how text is held) and UTF-16 (how the game counts characters).
// Bytes that are not UTF-8 read as U+FFFD, one per byte; lone surrogates
// become U+FFFD when written as UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Decodes the code point at `pos` and moves `pos` past it; false at the end.
bool NextCodePoint(std::string_view utf8, size_t& pos, char32_t& codePoint);
void AppendUtf8(std::string& out, char32_t codePoint);

// Number of UTF-16 units of the text (a character beyond U+FFFF counts 2).
size_t Utf16Length(std::string_view utf8);
// Byte offset of the UTF-16 unit `index` (the text's size when past the end;
// an index inside a surrogate pair gives the pair's start).
size_t Utf8OffsetOfUtf16Index(std::string_view utf8, size_t index);
// The part of `length` UTF-16 units from unit `start`, cut to the text.
std::string_view Utf16Substring(std::string_view utf8, size_t start, size_t length);

}  // namespace engine::text
