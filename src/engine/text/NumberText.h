#pragma once
// Number text without any locale: the general format of the game's number
// writers and invariant-culture parsing of typed or stored numbers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::text {

// General format with `precision` significant digits (1 to 17): trailing zeros
// dropped; plain notation when the decimal exponent lies in (-5, precision),
// else d.dddE+XX with at least two exponent digits. Not-a-number and the
// infinities give "NaN", "Infinity" and "-Infinity".
std::string FormatGeneral(double value, int precision);
std::string FormatGeneral(float value, int precision);

// The general format with `precision` digits when that reads back as the same
// value, else with `fallback` digits (7/9 for floats, 15/17 for doubles).
// Writes at most kNumberTextMax bytes into `out`; returns the length.
constexpr size_t kNumberTextMax = 40;
size_t FormatRoundTrip(char* out, double value, int precision, int fallback);
size_t FormatRoundTrip(char* out, float value, int precision, int fallback);

// Invariant-culture parsing: surrounding white space (tab to carriage return
// and space) and a leading sign allowed; none on anything else or overflow.
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
// Also a fraction, an exponent and the words "NaN", "Infinity", "-Infinity".
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine::text
