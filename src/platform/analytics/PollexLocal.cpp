#include "platform/analytics/PollexLocal.h"

#include <memory>

#include "engine/text/NumberText.h"
#include "platform/analytics/StringProfile.h"

namespace Lanternfall::Platform {

namespace {

// The text a value shows as when it is joined into a line: floats with up to
// seven significant digits and doubles with fifteen, none as nothing.
std::string ValueText(const engine::json::JsonValue& value) {
  using Kind = engine::json::JsonValueKind;
  switch (value.Kind()) {
    case Kind::Null: return "";
    case Kind::Boolean: return value.AsBool() ? "True" : "False";
    case Kind::Integer: return value.IsOversizedInteger() ? value.AsString().str() : std::to_string(value.AsInt64());
    case Kind::Float: return engine::text::FormatGeneral(value.AsFloat(), 7);
    case Kind::Double: return engine::text::FormatGeneral(value.AsDouble(), 15);
    case Kind::String: return value.AsString().str();
    case Kind::Array:
    case Kind::Object: return value.ToString();
  }
  return "";
}

}  // namespace

PollexLocal::PollexLocal() : m_profile(std::make_shared<StringProfile>()) {}

std::string PollexLocal::ToString(const engine::json::JsonValue& data) {
  std::string line;
  if (!data.IsObject()) return line;
  for (const auto& member : data.Members()) {
    line.append(member.name);
    line += ':';
    line += ValueText(member.value);
  }
  return line;
}

void PollexLocal::SendEvent(const std::string& eventName, const engine::json::JsonValue& data) {
  std::string content;
  try {
    if (auto old = m_profile.ReadProfile<std::string>(eventName)) content = std::move(*old);
  } catch (const std::bad_any_cast&) {
    // Only text is ever read back; anything else counts as no content.
  }
  content += ToString(data);
  content += "\r\n";
  m_profile.WriteProfile(eventName, content);
}

}  // namespace Lanternfall::Platform
