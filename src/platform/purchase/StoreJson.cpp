/*
 * Turns loosely typed store JSON into texts and numbers for the billing code. Callers parse with
 * ParseObject, fetch members with Text and pass these on to the number readers, whose errors carry
 * the caller's description of the value. The functions share no state.
 */
#include "platform/purchase/StoreJson.h"

#include <cmath>
#include <stdexcept>

#include "engine/text/NumberText.h"

namespace Lanternfall::Platform {

std::string StoreJson::Text(const engine::json::JsonValue& object, std::string_view key) {
  const engine::json::JsonValue* value = object.IsObject() ? object.Find(key) : nullptr;
  if (!value || value->IsNull()) return "";
  if (value->IsString()) return value->AsString();
  return value->ToString();
}

float StoreJson::Decimal(const std::string& text, std::string_view what) {
  std::string number;
  bool negative = false;
  size_t begin = text.find_first_not_of(" \t\n\v\f\r");
  size_t end = text.find_last_not_of(" \t\n\v\f\r");
  std::string_view trimmed = begin == std::string::npos ? std::string_view() : std::string_view(text).substr(begin, end - begin + 1);
  // Parentheses mean a negative amount: "(1,234.50)" becomes "1,234.50" here and ends as -1234.5.
  if (trimmed.size() >= 2 && trimmed.front() == '(' && trimmed.back() == ')') {
    negative = true;
    trimmed = trimmed.substr(1, trimmed.size() - 2);
  } else if (!trimmed.empty() && (trimmed.back() == '-' || trimmed.back() == '+')) {
    // A sign may also trail, so "5-" reads as -5. A leading sign is left in place for ParseDouble.
    negative = trimmed.back() == '-';
    trimmed.remove_suffix(1);
  }
  for (char c : trimmed) {
    // Commas are dropped as group separators wherever they stand and are never a decimal mark:
    // "1,234" reads as 1234.
    if (c != ',') number += c;
  }
  std::optional<double> value = engine::text::ParseDouble(number);
  // A decimal has no not-a-number nor infinity.
  if (!value || !std::isfinite(*value) || number.find_first_of("0123456789") == std::string::npos)
    throw std::runtime_error(std::string(what) + " is no number: \"" + text + "\"");
  return static_cast<float>(negative ? -*value : *value);
}

int32_t StoreJson::Int(const std::string& text, std::string_view what) {
  if (text.empty()) return 0;
  std::optional<int32_t> value = engine::text::ParseInt32(text);
  if (!value) throw std::runtime_error(std::string(what) + " is no whole number: \"" + text + "\"");
  return *value;
}

float StoreJson::Micros(const std::string& text, std::string_view what) {
  // Unlike Int, this has no special case for the empty text, so StoreProduct tests for it before
  // calling.
  std::optional<int64_t> value = engine::text::ParseInt64(text);
  if (!value) throw std::runtime_error(std::string(what) + " is no whole number: \"" + text + "\"");
  // Divides as double and rounds to float once at the end: 4990000 gives 4.99.
  return static_cast<float>(static_cast<double>(*value) / 1000000.0);
}

// Seven digits hide the float's rounding error: the float nearest 4.99 is about 4.9899998, yet its
// text is "4.99".
std::string StoreJson::PriceText(float price) { return engine::text::FormatGeneral(price, 7); }

engine::json::JsonValue StoreJson::ParseObject(std::string_view text, std::string_view what) {
  engine::json::JsonValue tree;
  try {
    tree = engine::json::JsonValue::Parse(text);
  } catch (const std::exception& error) {
    throw std::runtime_error(std::string(what) + " is no JSON: " + error.what());
  }
  if (!tree.IsObject()) throw std::runtime_error(std::string(what) + " is no JSON object");
  return tree;
}

}  // namespace Lanternfall::Platform
