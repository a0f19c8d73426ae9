/*
 * Expands "{index:format}" placeholders into a string. FormatWith scans the text once, copies
 * literal runs, resolves doubled braces and hands each placeholder's format to the argument it
 * names. FormatArg::AppendTo then picks the notation from the argument's kind and the format, with
 * Rounded supplying whole digits for doubles. Malformed input throws, and the partly built string
 * is dropped.
 */
#include "engine/text/Format.h"

#include <charconv>
#include <cmath>

#include "engine/text/NumberText.h"

namespace engine::text {

namespace {

const char kBadFormat[] = "Input string was not in a correct format.";
const char kBadIndex[] =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";

bool AllZeros(std::string_view s) {
  // An empty format is not a zero format; it selects the general form in AppendTo.
  if (s.empty()) return false;
  for (char c : s)
    if (c != '0') return false;
  return true;
}

// Precision digits of "D5", "X2": none for a bare letter.
int PrecisionOf(std::string_view format) {
  if (format.size() == 1) return 0;
  int n = 0;
  auto r = std::from_chars(format.data() + 1, format.data() + format.size(), n);
  if (r.ec != std::errc() || r.ptr != format.data() + format.size() || n > 99) throw FormatException(kBadFormat);
  return n;
}

// The sign does not count towards minDigits, so -5 with "00" gives "-05".
void AppendPadded(std::string& out, bool negative, std::string digits, size_t minDigits) {
  if (negative) out.push_back('-');
  if (digits.size() < minDigits) out.append(minDigits - digits.size(), '0');
  out += digits;
}

// The integer digits of |value|, rounded half away from zero from its first
// 15 significant digits (so 2.5 gives 3 and -0.4 gives 0).
std::string Rounded(double value, bool& negative) {
  negative = std::signbit(value);
  char buf[64];
  // One digit before the point and 14 after it make the 15 significant digits. Rounding happens
  // here first, so 2.4999999999999996 becomes 2.50000000000000 and ends up as 3.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  std::string digits;
  const char* p = buf;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  int exponent = 0;
  // from_chars does not accept a plus sign, so it is stepped over; a minus is left for it to read.
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exponent);
  std::string whole;
  bool roundUp = false;
  if (exponent >= 0) {
    // The exponent tells how many digits are whole: 2.5 has exponent 0, so one digit is kept and
    // the next, '5', rounds it up to 3.
    size_t keep = static_cast<size_t>(exponent) + 1;
    whole = digits.substr(0, std::min(keep, digits.size()));
    // Numbers of 1e15 and above have more whole digits than were produced, so zeros fill the rest.
    if (whole.size() < keep) whole.append(keep - whole.size(), '0');
    roundUp = keep < digits.size() && digits[keep] >= '5';
  } else {
    whole = "0";
    // Only exponent -1 can reach a half: 0.5 has first digit 5 and gives 1, while 0.05 has
    // exponent -2 and gives 0.
    roundUp = exponent == -1 && digits[0] >= '5';
  }
  if (roundUp) {
    int i = static_cast<int>(whole.size()) - 1;
    // Carries through trailing nines: 99.5 starts as "99", turns into "00" and gets a leading 1,
    // giving "100".
    for (; i >= 0 && whole[static_cast<size_t>(i)] == '9'; --i) whole[static_cast<size_t>(i)] = '0';
    if (i >= 0) whole[static_cast<size_t>(i)]++;
    else whole.insert(whole.begin(), '1');
  }
  if (whole == "0") negative = false;  // no "-0"
  return whole;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view format) const {
  if (kind_ == Kind::Text) {
    out += text_;
    return;
  }
  // "0", "00", "000": at least that many digits.
  bool zeros = AllZeros(format);

  if (kind_ == Kind::Double) {
    if (format.empty()) {
      out += FormatGeneral(double_, 15);
      return;
    }
    if (!zeros) throw FormatException(kBadFormat);
    // Infinity and NaN have no digits for Rounded to work on, so they are written as words
    // whatever the zero count.
    if (!std::isfinite(double_)) {
      out += FormatGeneral(double_, 15);
      return;
    }
    bool negative = false;
    std::string digits = Rounded(double_, negative);
    AppendPadded(out, negative, std::move(digits), format.size());
    return;
  }

  bool negative = integer_ < 0;
  // Negating in unsigned arithmetic keeps the smallest int64 valid, whose magnitude of
  // 9223372036854775808 does not fit the signed type.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(integer_) : static_cast<uint64_t>(integer_);
  if (format.empty()) {
    AppendPadded(out, negative, std::to_string(magnitude), 0);
  } else if (zeros) {
    AppendPadded(out, negative, std::to_string(magnitude), format.size());
  } else if (format[0] == 'X' || format[0] == 'x') {
    // Negative values show their two's complement at the argument's width.
    uint64_t bits = static_cast<uint64_t>(integer_);
    // The value was widened to 64 bits when stored, so a 32-bit -1 is cut back to FFFFFFFF here.
    if (!is64_) bits &= 0xFFFFFFFFu;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
    std::string digits(buf, r.ptr);
    if (format[0] == 'X')
      for (char& c : digits) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 32 : c);
    AppendPadded(out, false, digits, static_cast<size_t>(PrecisionOf(format)));
  } else {
    throw FormatException(kBadFormat);
  }
}

std::string FormatWith(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  const size_t n = format.size();
  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      throw FormatException(kBadFormat);
    }
    if (c != '{') {
      // The current character is not a brace, so the run found is at least one character long and
      // the loop moves on.
      size_t next = format.find_first_of("{}", i);
      if (next == std::string_view::npos) next = n;
      out.append(format, i, next - i);
      i = next;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    // {index[:format]}
    ++i;
    size_t index = 0;
    size_t digitsStart = i;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<size_t>(format[i] - '0');
      // Checked at each digit, so a long row of digits is refused before the index can overflow.
      if (index > 1000000) throw FormatException(kBadFormat);
      ++i;
    }
    if (i == digitsStart) throw FormatException(kBadFormat);
    std::string_view spec;
    if (i < n && format[i] == ':') {
      // The first closing brace ends the format, so "}}" is no escape inside a placeholder.
      size_t close = format.find('}', i + 1);
      if (close == std::string_view::npos) throw FormatException(kBadFormat);
      spec = format.substr(i + 1, close - i - 1);
      if (spec.find('{') != std::string_view::npos) throw FormatException(kBadFormat);
      i = close;
    }
    // Refuses both a placeholder cut off by the end of the text and stray characters after the
    // index, as in "{0 }".
    if (i >= n || format[i] != '}') throw FormatException(kBadFormat);
    ++i;
    // Tested after the syntax, so an unclosed "{9" reports a bad format and not a bad index.
    if (index >= args.size()) throw FormatException(kBadIndex);

    args[index].AppendTo(out, spec);
  }
  return out;
}

}  // namespace engine::text
