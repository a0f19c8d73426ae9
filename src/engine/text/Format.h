#pragma once
// Composite formatting of "{0}" placeholders, as the game's texts use it:
// Format("S{0:00}E{1:00}", 1, 2) gives "S01E02". A placeholder is
// {index[:format]}; "{{" and "}}" stand for braces. Formats: none (the general
// form, doubles with 15 significant digits), "0", "00", ... (at least that
// many digits; a double is rounded half away from zero first) and, for
// integers, "X<n>"/"x<n>" (hexadecimal). Text arguments ignore the format.
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::text {

class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FormatArg {
 public:
  enum class Kind { Integer, Double, Text };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T value) : kind_(Kind::Integer), integer_(static_cast<int64_t>(value)), is64_(sizeof(T) > 4) {}
  FormatArg(double value) : kind_(Kind::Double), double_(value) {}
  FormatArg(float value) : kind_(Kind::Double), double_(value) {}
  FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const char* value) : kind_(Kind::Text), text_(value) {}

  // Appends the argument written with `format` (the text after ':').
  void AppendTo(std::string& out, std::string_view format) const;

 private:
  Kind kind_;
  int64_t integer_ = 0;
  bool is64_ = false;  // hexadecimal of a negative value uses its own width
  double double_ = 0;
  std::string_view text_;
};

// Throws FormatException on a malformed format or a missing argument.
std::string FormatWith(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatWith(format, list);
}

}  // namespace engine::text
