#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

namespace Lanternfall::Platform {

// Reading the store's JSON the way the billing code expects it: a member that
// is absent or null reads as the empty text, a text as itself and a number or
// boolean as its JSON text, so "priceValue": 0.99 and "priceValue": "0.99"
// read alike.
class StoreJson {
 public:
  static std::string Text(const engine::json::JsonValue& object, std::string_view key);
  // A price text read as a decimal number in the invariant culture with any
  // number style (white space, a sign, parentheses, group separators, an
  // exponent). Throws std::runtime_error naming what when it is no number.
  static float Decimal(const std::string& text, std::string_view what);
  // Whole numbers; the empty text reads as 0. Throw std::runtime_error naming what.
  static int32_t Int(const std::string& text, std::string_view what);
  // An amount in millionths of the currency unit, as the price it is.
  static float Micros(const std::string& text, std::string_view what);
  // The price's default text (the general form with 7 significant digits).
  static std::string PriceText(float price);
  // The text parsed as an object; throws std::runtime_error naming what when it is no JSON object.
  static engine::json::JsonValue ParseObject(std::string_view text, std::string_view what);
};

}  // namespace Lanternfall::Platform
