/*
 * Copies a JSON text token by token from a reader into a compact writer and puts a fixed marker in
 * place of the values of chosen keys. The loop in RedactJsonValues echoes structure and names, and
 * CopyScalar handles the plain values. No tree is built, so the output keeps the order of the
 * input.
 */
#include "engine/json/JsonRedaction.h"

#include <stdexcept>

#include "engine/json/JsonTextWriter.h"
#include "engine/json/JsonTokenReader.h"

namespace engine::json {

namespace {

void CopyScalar(const JsonTokenReader& reader, JsonTextWriter& writer) {
  switch (reader.Kind()) {
    case JsonTokenKind::Integer:
      // Digits too large for 64 bits are copied as text, which keeps them exact.
      if (reader.IntegerOverflow())
        writer.RawNumber(reader.RawNumber());
      else
        writer.Integer(reader.IntegerValue());
      break;
    case JsonTokenKind::Float: writer.Double(reader.FloatValue()); break;
    case JsonTokenKind::String: writer.String(reader.StringValue()); break;
    case JsonTokenKind::Boolean: writer.Boolean(reader.BooleanValue()); break;
    default: writer.Null(); break;
  }
}

}  // namespace

std::string RedactJsonValues(std::string_view json, const std::function<bool(const std::string&)>& isSecret) {
  // Empty input gives empty output without being parsed.
  if (json.empty()) return std::string();
  JsonTokenReader reader(json);
  JsonTextWriter writer;
  while (reader.Read()) {
    switch (reader.Kind()) {
      case JsonTokenKind::StartObject: writer.StartObject(); break;
      case JsonTokenKind::EndObject: writer.EndObject(); break;
      case JsonTokenKind::StartArray: writer.StartArray(); break;
      case JsonTokenKind::EndArray: writer.EndArray(); break;
      case JsonTokenKind::PropertyName: {
        writer.PropertyName(reader.StringValue());
        // The value of an ordinary key arrives on the next turn of the loop, so objects nested in
        // it have their own keys checked too.
        if (!isSecret(reader.StringValue())) break;
        if (!reader.Read()) throw std::runtime_error("unexpected end of JSON text");
        if (reader.Kind() == JsonTokenKind::Null) {
          writer.Null();
        } else {
          // A secret object or array is passed over whole, so nothing inside it reaches the
          // writer.
          reader.SkipValue();
          writer.String("<redacted>");
        }
        break;
      }
      default: CopyScalar(reader, writer); break;
    }
  }
  return writer.TakeText();
}

}  // namespace engine::json
