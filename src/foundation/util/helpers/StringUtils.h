#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Framework::Utils {

class StringUtils {
 public:
  // UTF-16 units outside markup tags in braces: a '{' and everything up to the
  // next '}' do not count; a '{' without a later '}' ends the count.
  static int RichTextLength(std::string_view text);
  // Percent-encoded as a URL component in UTF-8; a space is "%20".
  static std::string EscapeURL(std::string_view text);
  // { "name": json}
  static std::string WrapJsonArrayToObject(std::string_view json, std::string_view propertyName);
  // "EUR" -> "€", "CAD" and "USD" -> "$", any other code as it is.
  static std::string CurrencyCodeToCurrencySymbol(const std::string& code);
  // (1 - current / original) in hundredths, rounded to a multiple of
  // roundToValue, as decimal text: (7.5, 10, 5) gives "25". "0" when the
  // original price or the rounding step is not positive, or the result is
  // beyond any price.
  static std::string ComputeSalePercentage(float currentPrice, float originalPrice, int roundToValue);
  // The part of `path` below `basePath`, after one separator ('/' or '\\');
  // empty for the base itself. None, with an error logged, for a path outside
  // the base (also one that climbs out through "..").
  static std::optional<std::string> ComputeRelativePath(std::string_view basePath, std::string_view path);
};

}  // namespace Framework::Utils
