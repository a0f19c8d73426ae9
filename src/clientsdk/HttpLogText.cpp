/*
 * Rewrites a JSON body for logging by copying it token by token from a reader to a writer, putting
 * a fixed marker in place of the value of each key that matches a secret fragment. Key names are
 * kept, so the log still shows which fields were present. A body that fails to parse is replaced
 * by its byte count and not quoted, since its keys cannot be checked.
 */
#include "clientsdk/HttpLogText.h"

#include <array>
#include <cctype>
#include <exception>

#include "engine/json/JsonTextWriter.h"
#include "engine/json/JsonTokenReader.h"

namespace Kestrix::ClientSDK {

namespace {

using engine::json::JsonTextWriter;
using engine::json::JsonTokenKind;
using engine::json::JsonTokenReader;

// Matched inside the key, lower-cased and without '_' or '-', so "session_id",
// "SessionId", "social_token" and "DevideId" are all caught.
constexpr std::array<std::string_view, 8> kSecretParts = {
    "sessionid", "token", "deviceid", "devideid", "receipt", "purchasedata", "originaljson", "signature",
};

// Folds the key before a substring search: "Session_Id" becomes "sessionid" and matches, and a
// longer key such as "tokenCount" matches too because it contains "token".
bool IsSecretKey(const std::string& key) {
  std::string folded;
  for (char c : key) {
    if (c == '_' || c == '-') continue;
    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (std::string_view part : kSecretParts) {
    if (folded.find(part) != std::string::npos) return true;
  }
  return false;
}

void CopyScalar(const JsonTokenReader& reader, JsonTextWriter& writer) {
  switch (reader.Kind()) {
    case JsonTokenKind::Integer:
      // An integer that overflowed the reader's integer type is copied from its raw text, so the
      // log does not show a wrong number.
      if (reader.IntegerOverflow()) {
        writer.RawNumber(reader.RawNumber());
      } else {
        writer.Integer(reader.IntegerValue());
      }
      break;
    case JsonTokenKind::Float: writer.Double(reader.FloatValue()); break;
    case JsonTokenKind::String: writer.String(reader.StringValue()); break;
    case JsonTokenKind::Boolean: writer.Boolean(reader.BooleanValue()); break;
    default: writer.Null(); break;
  }
}

}  // namespace

std::string HttpLogText::Redact(std::string_view body) {
  if (body.empty()) return std::string();
  try {
    JsonTokenReader reader(body);
    JsonTextWriter writer;
    while (reader.Read()) {
      switch (reader.Kind()) {
        case JsonTokenKind::StartObject: writer.StartObject(); break;
        case JsonTokenKind::EndObject: writer.EndObject(); break;
        case JsonTokenKind::StartArray: writer.StartArray(); break;
        case JsonTokenKind::EndArray: writer.EndArray(); break;
        case JsonTokenKind::PropertyName: {
          writer.PropertyName(reader.StringValue());
          if (!IsSecretKey(reader.StringValue())) break;
          if (!reader.Read()) return "<" + std::to_string(body.size()) + " bytes, not JSON>";
          // Null stays visible, so the log can tell an absent value from a hidden one.
          if (reader.Kind() == JsonTokenKind::Null) {
            writer.Null();
          } else {
            // One marker stands for the entire value, even an object or array, so none of its
            // tokens may reach the writer.
            reader.SkipValue();
            writer.String("<redacted>");
          }
          break;
        }
        default: CopyScalar(reader, writer); break;
      }
    }
    return writer.TakeText();
  } catch (const std::exception&) {
    return "<" + std::to_string(body.size()) + " bytes, not JSON>";
  }
}

}  // namespace Kestrix::ClientSDK
