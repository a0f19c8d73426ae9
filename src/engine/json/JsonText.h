#pragma once
// A view of a JSON tree's text (a key, a string's content, an oversized
// integer's digits). It lasts as long as the value or member it was taken
// from and converts to std::string where a caller keeps a copy.
#include <string>
#include <string_view>

namespace engine::json {

class JsonText : public std::string_view {
 public:
  constexpr JsonText() = default;
  constexpr JsonText(std::string_view text) : std::string_view(text) {}
  constexpr JsonText(const char* data, size_t size) : std::string_view(data, size) {}

  operator std::string() const { return std::string(data(), size()); }
  std::string str() const { return std::string(data(), size()); }
};

// Joined with text as a std::string would be.
inline std::string operator+(std::string left, JsonText right) { return left.append(right); }
inline std::string operator+(JsonText left, const std::string& right) { return left.str().append(right); }
inline std::string operator+(const char* left, JsonText right) { return std::string(left).append(right); }
inline std::string operator+(JsonText left, const char* right) { return left.str().append(right); }
inline std::string operator+(char left, JsonText right) { return std::string(1, left).append(right); }
inline std::string operator+(JsonText left, char right) { return left.str().append(1, right); }

}  // namespace engine::json
