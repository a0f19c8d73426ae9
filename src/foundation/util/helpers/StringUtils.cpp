/*
 * Stateless text helpers for display lengths, URLs, JSON wrapping, prices and paths. Each works
 * from its arguments alone; bad prices give a fallback text, while a path that does not fit its
 * base is logged and gives no value.
 */
#include "foundation/util/helpers/StringUtils.h"

#include <cmath>

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "engine/text/TextHelpers.h"
#include "engine/text/Utf.h"

namespace Framework::Utils {

int StringUtils::RichTextLength(std::string_view text) {
  int count = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '{') {
      size_t close = text.find('}', pos + 1);
      if (close == std::string_view::npos) break;
      // Jumps past the whole tag, so "{b}Hi{/b}" counts 2.
      pos = close + 1;
      continue;
    }
    char32_t codePoint = 0;
    engine::text::NextCodePoint(text, pos, codePoint);
    // Code points above 0xFFFF take a surrogate pair in UTF-16, hence 2.
    count += codePoint > 0xFFFF ? 2 : 1;
  }
  return count;
}

std::string StringUtils::EscapeURL(std::string_view text) { return engine::text::PercentEncode(text); }

std::string StringUtils::WrapJsonArrayToObject(std::string_view json, std::string_view propertyName) {
  // Doubled braces are literal ones in the format string. The name and the JSON go in as they are,
  // without escaping.
  return engine::text::Format("{{ \"{0}\": {1}}}", propertyName, json);
}

std::string StringUtils::CurrencyCodeToCurrencySymbol(const std::string& code) {
  if (code == "EUR") return "\u20AC";
  if (code == "CAD" || code == "USD") return "$";
  return code;
}

std::string StringUtils::ComputeSalePercentage(float currentPrice, float originalPrice, int roundToValue) {
  // A zero price or step would divide by zero and print a meaningless number.
  if (!(originalPrice > 0.0f) || roundToValue <= 0) return "0";
  // The discount counted in rounding steps: (7.5, 10, 5) gives 0.25 * 20 = 5 steps, so 25. A price
  // above the original gives a negative count.
  const float steps = (1.0f - currentPrice / originalPrice) * (100.0f / static_cast<float>(roundToValue));
  // The bound keeps the conversion to an integer, and the product with roundToValue, within long
  // long.
  if (!std::isfinite(steps) || std::fabs(steps) > 2147483647.0f) return "0";
  // For (8.75, 10, 5) the 2.5 steps become 2, so the answer is "10".
  const long long rounded = std::llrint(steps);  // halves to even, as the default rounding mode does
  return std::to_string(rounded * roundToValue);
}

std::optional<std::string> StringUtils::ComputeRelativePath(std::string_view basePath, std::string_view path) {
  auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
  auto outside = [] {
    engine::Log::Error("Path is outside the base path.");
    return std::nullopt;
  };
  if (path.size() < basePath.size()) {
    engine::Log::Error("Base path is longer than path.");
    return std::nullopt;
  }
  if (basePath.empty() || path.substr(0, basePath.size()) != basePath) return outside();
  size_t start = basePath.size();
  // The base must end at a separator of the path, or "a/bc" would lie below "a/b".
  if (start < path.size() && !isSeparator(basePath.back())) {
    // With base "a/b", the path "a/b/c" passes and leaves "c", while "a/bc" stops here.
    if (!isSeparator(path[start])) return outside();
    ++start;
  }
  std::string_view rest = path.substr(start);
  // No segment may climb back out of the base.
  for (size_t pos = 0; pos <= rest.size();) {
    size_t end = pos;
    while (end < rest.size() && !isSeparator(rest[end])) ++end;
    // Compares whole segments, so a name such as "..x" is allowed. Any ".." is refused, even one
    // that would stay below the base, as in "c/../d".
    if (rest.substr(pos, end - pos) == "..") return outside();
    pos = end + 1;
  }
  return std::string(rest);
}

}  // namespace Framework::Utils
