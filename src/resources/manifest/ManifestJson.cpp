/*
 * Turns JSON text into checked manifest values and back, so that the manifest parsers share one
 * set of rules. A parser calls ParseRoot first, then reads members through typed readers, which
 * look a member up with Member and end in Refuse when its type is wrong. The path argument is
 * carried along only to name the member in the error text. The write functions use the same member
 * names that the read functions look for, so both sides must change together.
 */
#include "resources/manifest/ManifestJson.h"

#include "engine/json/JsonTokenReader.h"
#include "resources/manifest/ManifestException.h"

namespace Vantorel::Kelt::ResourceManagement {

using engine::json::JsonValue;
using engine::json::JsonValueKind;

namespace {

// The member's value, or null when it is missing or JSON null.
const JsonValue* Member(const JsonValue& owner, std::string_view key) {
  // Folding null into missing here gives the readers one rule: {"size":null} and {} both read as a
  // size of 0.
  const JsonValue* value = owner.Find(key);
  return value && !value->IsNull() ? value : nullptr;
}

// Does not return, so the code after a failed check can rely on the type or range just tested.
[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
  throw ManifestException("Manifest member " + path + " " + reason + ".");
}

}  // namespace

// An empty path stands for the top level and adds no dot: "" and "Version" give "Version", while
// "resources" and "a" give "resources.a".
std::string ManifestJson::Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

JsonValue ManifestJson::ParseRoot(std::string_view text, std::string_view manifestName) {
  JsonValue root;
  // Parser errors are rethrown as ManifestException, so a caller has one type to catch for bad
  // text and bad values alike.
  try {
    root = JsonValue::Parse(text);
  } catch (const engine::json::JsonReaderException& e) {
    throw ManifestException("Malformed " + std::string(manifestName) + ": " + e.what());
  }
  if (!root.IsObject()) throw ManifestException(std::string(manifestName) + " is not a JSON object.");
  return root;
}

// A missing member is not refused, which lets EachEntry treat an absent section as one without
// entries.
const JsonValue* ManifestJson::Object(const JsonValue& owner, std::string_view key, const std::string& path) {
  const JsonValue* value = Member(owner, key);
  if (value && !value->IsObject()) Refuse(Join(path, key), "is not an object");
  return value;
}

uint64_t ManifestJson::Count(const JsonValue& owner, std::string_view key, const std::string& path) {
  const JsonValue* value = Member(owner, key);
  if (!value) return 0;
  // The kind is tested before AsInt64, so the string "5" is refused rather than converted.
  if (value->Kind() != JsonValueKind::Integer || value->IsOversizedInteger()) {
    Refuse(Join(path, key), "is not an integer");
  }
  int64_t number = value->AsInt64();
  // Checked while still signed, so that -1 cannot turn into a huge unsigned count. 2147483647
  // passes and 2147483648 is refused.
  if (number < 0 || number > MaxCount) Refuse(Join(path, key), "is outside 0 to 2147483647");
  return static_cast<uint64_t>(number);
}

std::string ManifestJson::Text(const JsonValue& owner, std::string_view key, const std::string& path) {
  const JsonValue* value = Member(owner, key);
  if (!value) return {};
  if (!value->IsString()) Refuse(Join(path, key), "is not a string");
  return value->AsString();
}

bool ManifestJson::Flag(const JsonValue& owner, std::string_view key, const std::string& path) {
  const JsonValue* value = Member(owner, key);
  if (!value) return false;
  if (value->Kind() != JsonValueKind::Boolean) Refuse(Join(path, key), "is not true or false");
  return value->AsBool();
}

std::vector<std::string> ManifestJson::TextList(const JsonValue& owner, std::string_view key,
                                                const std::string& path) {
  const JsonValue* value = Member(owner, key);
  std::vector<std::string> items;
  if (!value) return items;
  if (!value->IsArray()) Refuse(Join(path, key), "is not an array");
  for (const JsonValue& item : value->Items()) {
    // One wrong item refuses the whole list. A null item is refused too, unlike a null member,
    // which gives an empty list.
    if (!item.IsString()) Refuse(Join(path, key), "holds an item that is not a string");
    items.push_back(item.AsString());
  }
  return items;
}

void ManifestJson::RequireObject(const JsonValue& value, const std::string& path) {
  if (!value.IsObject()) Refuse(path, "is not an object");
}

// Fills out member by member, so a refusal can leave it partly filled. ReadManifest passes a fresh
// entry and drops it when this throws.
void ManifestJson::ReadResource(const JsonValue& value, const std::string& path, ResourceData& out) {
  out.hash = Text(value, "hash", path);
  out.size = Count(value, "size", path);
  uint64_t type = Count(value, "encrypType", path);
  // Tested before the cast, so a number above the last enumerator does not become an EncryptType.
  // The message spells the range out, so it has to change along with the bound.
  if (type > static_cast<uint64_t>(EncryptType::OFFSET)) Refuse(Join(path, "encrypType"), "is not 0 to 3");
  out.encrypType = static_cast<EncryptType>(type);
}

void ManifestJson::ReadLocalResource(const JsonValue& value, const std::string& path, LocalResourceData& out) {
  // The local members lie in the same JSON object as the shared ones, not in a nested one, so both
  // steps read from the same value.
  ReadResource(value, path, out);
  out.path = Text(value, "path", path);
  out.deletable = Flag(value, "deletable", path);
}

JsonValue ManifestJson::WriteResource(const ResourceData& data) {
  JsonValue value = JsonValue::MakeObject();
  value.Set("hash", data.hash);
  value.Set("size", static_cast<int64_t>(data.size));
  value.Set("encrypType", static_cast<int32_t>(data.encrypType));
  return value;
}

JsonValue ManifestJson::WriteLocalResource(const LocalResourceData& data) {
  JsonValue value = WriteResource(data);
  value.Set("path", data.path);
  value.Set("deletable", data.deletable);
  return value;
}

// An empty vector gives an empty array, which TextList reads back as an empty list.
JsonValue ManifestJson::TextArray(const std::vector<std::string>& items) {
  JsonValue array = JsonValue::MakeArray();
  for (const auto& item : items) array.Append(item);
  return array;
}

}  // namespace Vantorel::Kelt::ResourceManagement
