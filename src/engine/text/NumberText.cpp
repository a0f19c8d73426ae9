#include "engine/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine::text {

namespace {

size_t Copy(char* out, const char* text) {
  size_t n = 0;
  for (; text[n]; ++n) out[n] = text[n];
  return n;
}

// Lays out the general format from the scientific text of to_chars
// ("d.ddde+XX" or "de+XX") into out; returns the length.
size_t FromScientific(char* out, const char* begin, const char* end, int precision) {
  char* o = out;
  const char* p = begin;
  if (*p == '-') {
    *o++ = '-';
    ++p;
  }
  char digits[24];
  size_t count = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  int exponent = 0;
  if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;
  if (count == 1 && digits[0] == '0') exponent = 0;

  if (exponent > -5 && exponent < precision) {
    if (exponent >= 0) {
      size_t intDigits = static_cast<size_t>(exponent) + 1;
      for (size_t i = 0; i < intDigits; ++i) *o++ = i < count ? digits[i] : '0';
      if (count > intDigits) {
        *o++ = '.';
        for (size_t i = intDigits; i < count; ++i) *o++ = digits[i];
      }
    } else {
      *o++ = '0';
      *o++ = '.';
      for (int i = 0; i < -exponent - 1; ++i) *o++ = '0';
      for (size_t i = 0; i < count; ++i) *o++ = digits[i];
    }
    return static_cast<size_t>(o - out);
  }
  *o++ = digits[0];
  if (count > 1) {
    *o++ = '.';
    for (size_t i = 1; i < count; ++i) *o++ = digits[i];
  }
  *o++ = 'E';
  *o++ = exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) *o++ = '0';
  o = std::to_chars(o, out + kNumberTextMax, magnitude).ptr;
  return static_cast<size_t>(o - out);
}

template <typename T>
size_t NonFinite(char* out, T value) {
  if (std::isnan(value)) return Copy(out, "NaN");
  return Copy(out, value < 0 ? "-Infinity" : "Infinity");
}

template <typename T>
size_t GeneralTo(char* out, T value, int precision) {
  if (!std::isfinite(value)) return NonFinite(out, value);
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
  return FromScientific(out, buf, r.ptr, precision);
}

// The general format with `precision` digits, read back to check it.
template <typename T>
size_t CheckedTo(char* out, T value, int precision, int fallback) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
  T back = 0;
  auto b = std::from_chars(buf, r.ptr, back);
  if (b.ec == std::errc() && back == value) return FromScientific(out, buf, r.ptr, precision);
  return GeneralTo(out, value, fallback);
}

// For a normal double the correctly rounded 15 digits read back exactly when
// the shortest round-trip form has at most 15 digits, and then they are those
// digits: half the 15-digit rounding step is above half an ulp. So one
// shortest conversion decides. Not so for floats at 7 digits, nor for
// subnormals, which are formatted and read back.
size_t RoundTripDouble(char* out, double value, int precision, int fallback) {
  if (!std::isfinite(value)) return NonFinite(out, value);
  if (precision > 15 || !(value == 0 || std::isnormal(value))) return CheckedTo(out, value, precision, fallback);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  int digits = 0;
  for (const char* p = buf; p < r.ptr && *p != 'e'; ++p) digits += *p >= '0' && *p <= '9';
  if (digits <= precision) return FromScientific(out, buf, r.ptr, precision);
  return GeneralTo(out, value, fallback);
}

template <typename T>
std::string General(T value, int precision) {
  char buf[kNumberTextMax];
  return std::string(buf, GeneralTo(buf, value, precision));
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  text = Trim(text);
  // from_chars takes '-' but not '+'; a sign must be followed by digits.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty() || text.front() == '+') return std::nullopt;
  T value{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatGeneral(double value, int precision) { return General(value, precision); }
std::string FormatGeneral(float value, int precision) { return General(value, precision); }

size_t FormatRoundTrip(char* out, double value, int precision, int fallback) {
  return RoundTripDouble(out, value, precision, fallback);
}

size_t FormatRoundTrip(char* out, float value, int precision, int fallback) {
  if (!std::isfinite(value)) return NonFinite(out, value);
  return CheckedTo(out, value, precision, fallback);
}

std::optional<int32_t> ParseInt32(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return ParseInteger<int64_t>(text); }

std::optional<double> ParseDouble(std::string_view text) {
  text = Trim(text);
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only digits, one point and an exponent: from_chars alone would also take
  // "inf", "nan" and a second sign.
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
    return std::nullopt;
  double value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value,
                           std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace engine::text
