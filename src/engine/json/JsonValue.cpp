#include "engine/json/JsonValue.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "engine/json/JsonTextWriter.h"
#include "engine/json/JsonTokenReader.h"

namespace engine::json {

namespace {

// Objects up to this size are searched in order; larger ones get a key index.
constexpr size_t kIndexFrom = 16;

// Parsing reserves room by the last container of the same depth, up to this
// many values, for depths below kMaxHintDepth.
constexpr size_t kMostHinted = 1024;
constexpr int kMaxHintDepth = 64;

const std::string kEmpty;
const std::vector<JsonValue> kNoItems;
const std::vector<JsonMember> kNoMembers;

bool IsIntegerText(std::string_view digits) {
  size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
  if (digits.size() <= sign) return false;
  for (size_t i = sign; i < digits.size(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return false;
  return true;
}

// Looks keys up by view, without a copy of the key.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
};
struct KeyEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

}  // namespace

using KeyIndex = std::unordered_map<std::string, size_t, KeyHash, KeyEqual>;

struct JsonValue::Container {
  Container() = default;
  Container(const Container& other) : items(other.items), members(other.members) {}

  std::vector<JsonValue> items;
  std::vector<JsonMember> members;
  // Built on the first lookup of a large object; dropped on removal. Apart,
  // so that the many small containers stay small.
  mutable std::unique_ptr<KeyIndex> index;
};

JsonValue::JsonValue() = default;
JsonValue::JsonValue(std::nullptr_t) {}
JsonValue::JsonValue(IntegerTag, int64_t value) : kind_(JsonValueKind::Integer) { number_.i = value; }
JsonValue::JsonValue(std::string_view value) : JsonValue(std::string(value)) {}
JsonValue::JsonValue(const char* value) : JsonValue(std::string(value)) {}
JsonValue::JsonValue(bool value) : kind_(JsonValueKind::Boolean) { number_.b = value; }
JsonValue::JsonValue(float value) : kind_(JsonValueKind::Float) { number_.f = value; }
JsonValue::JsonValue(double value) : kind_(JsonValueKind::Double) { number_.d = value; }
JsonValue::JsonValue(std::string value) : kind_(JsonValueKind::String), text_(std::move(value)) {}

JsonValue::~JsonValue() = default;

JsonValue::JsonValue(const JsonValue& other)
    : kind_(other.kind_), oversized_(other.oversized_), number_(other.number_), text_(other.text_) {
  if (other.container_) container_ = std::make_unique<Container>(*other.container_);
}

JsonValue::JsonValue(JsonValue&& other) noexcept
    : kind_(other.kind_),
      oversized_(other.oversized_),
      number_(other.number_),
      text_(std::move(other.text_)),
      container_(std::move(other.container_)) {
  other.kind_ = JsonValueKind::Null;
  other.oversized_ = false;
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
  if (this != &other) *this = JsonValue(other);
  return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  if (this != &other) {
    // The other value may lie inside our own container: empty it first,
    // then let the old container go.
    JsonValue taken(std::move(other));
    kind_ = taken.kind_;
    oversized_ = taken.oversized_;
    number_ = taken.number_;
    text_ = std::move(taken.text_);
    container_ = std::move(taken.container_);
  }
  return *this;
}

void JsonValue::MakeContainer(JsonValueKind kind) {
  kind_ = kind;
  container_ = std::make_unique<Container>();
}

JsonValue JsonValue::MakeObject() {
  JsonValue v;
  v.MakeContainer(JsonValueKind::Object);
  return v;
}

JsonValue JsonValue::MakeArray() {
  JsonValue v;
  v.MakeContainer(JsonValueKind::Array);
  return v;
}

JsonValue JsonValue::OversizedInteger(std::string_view digits) {
  if (!IsIntegerText(digits)) throw std::invalid_argument("not an integer's digits: " + std::string(digits));
  JsonValue v;
  v.kind_ = JsonValueKind::Integer;
  v.oversized_ = true;
  v.text_ = std::string(digits);
  return v;
}

// Builds a tree in one pass over the tokens, each value made in its place
// in its container (no value is moved once made, but when a vector grows).
struct JsonValue::Builder {
  JsonTokenReader& reader;
  // The size of the last object and array closed at each depth in an array:
  // the elements of an array mostly share one shape, so each starts with
  // room for as many values as the one before.
  uint32_t objectHint[kMaxHintDepth] = {};
  uint32_t arrayHint[kMaxHintDepth] = {};

  static uint32_t& HintAt(uint32_t* hints, int depth) { return hints[std::min(depth, kMaxHintDepth - 1)]; }

  // Fills out, a null value, from the current token.
  void Fill(JsonValue& out, bool inArray = false) {
    switch (reader.Kind()) {
      case JsonTokenKind::StartObject:
        out.MakeContainer(JsonValueKind::Object);
        FillObject(out, inArray);
        return;
      case JsonTokenKind::StartArray: {
        out.MakeContainer(JsonValueKind::Array);
        std::vector<JsonValue>& items = out.container_->items;
        uint32_t* hint = inArray ? &HintAt(arrayHint, reader.Depth()) : nullptr;
        if (hint) items.reserve(*hint);
        while (reader.Read() && reader.Kind() != JsonTokenKind::EndArray) Fill(items.emplace_back(), true);
        if (hint) *hint = static_cast<uint32_t>(std::min<size_t>(items.size(), kMostHinted));
        return;
      }
      case JsonTokenKind::Integer:
        out.kind_ = JsonValueKind::Integer;
        if (reader.IntegerOverflow()) {
          out.oversized_ = true;
          out.text_ = reader.RawNumber();
        } else {
          out.number_.i = reader.IntegerValue();
        }
        return;
      case JsonTokenKind::Float:
        out.kind_ = JsonValueKind::Double;
        out.number_.d = reader.FloatValue();
        return;
      case JsonTokenKind::String:
        out.kind_ = JsonValueKind::String;
        out.text_.assign(reader.StringView());
        return;
      case JsonTokenKind::Boolean:
        out.kind_ = JsonValueKind::Boolean;
        out.number_.b = reader.BooleanValue();
        return;
      default:
        return;
    }
  }

  // A repeated key keeps its first place and takes the last value, as Set.
  void FillObject(JsonValue& object, bool inArray) {
    std::vector<JsonMember>& members = object.container_->members;
    uint32_t* hint = inArray ? &HintAt(objectHint, reader.Depth()) : nullptr;
    if (hint) members.reserve(*hint);
    std::unique_ptr<KeyIndex> index;
    while (reader.Read() && reader.Kind() == JsonTokenKind::PropertyName) {
      // The view lasts only to the next token.
      std::string_view key = reader.StringView();
      const size_t count = members.size();
      size_t found = count;
      if (count < kIndexFrom) {
        for (size_t i = 0; i < count; ++i)
          if (members[i].name == key) {
            found = i;
            break;
          }
      } else {
        if (!index) {
          index = std::make_unique<KeyIndex>();
          for (size_t i = 0; i < count; ++i) index->emplace(members[i].name, i);
        }
        auto it = index->find(key);
        if (it != index->end()) found = it->second;
        else index->emplace(std::string(key), count);
      }
      if (found == count) {
        JsonMember& member = members.emplace_back();
        member.name.assign(key);
        if (!reader.Read()) break;
        Fill(member.value);
      } else {
        if (!reader.Read()) break;
        JsonValue value;
        Fill(value);
        members[found].value = std::move(value);
      }
    }
    if (hint) *hint = static_cast<uint32_t>(std::min<size_t>(members.size(), kMostHinted));
    // Handed over: the object's own lookups need not build it again.
    if (index && index->size() == members.size()) object.container_->index = std::move(index);
  }
};

JsonValue JsonValue::Read(JsonTokenReader& reader) {
  Builder builder{reader, {}};
  JsonValue value;
  builder.Fill(value);
  return value;
}

JsonValue JsonValue::Parse(std::string_view text) {
  JsonTokenReader reader(text);
  if (!reader.Read()) throw JsonReaderException("The text holds no JSON value.", reader.LineNumber(), 1);
  JsonValue value = Read(reader);
  // The token reader refuses anything after the first value.
  reader.Read();
  return value;
}

void JsonValue::Write(JsonTextWriter& writer) const {
  switch (kind_) {
    case JsonValueKind::Null: writer.Null(); break;
    case JsonValueKind::Boolean: writer.Boolean(number_.b); break;
    case JsonValueKind::Integer:
      if (oversized_) writer.RawNumber(text_);
      else writer.Integer(number_.i);
      break;
    case JsonValueKind::Float: writer.Float(number_.f); break;
    case JsonValueKind::Double: writer.Double(number_.d); break;
    case JsonValueKind::String: writer.String(text_); break;
    case JsonValueKind::Array:
      writer.StartArray();
      for (const JsonValue& item : container_->items) item.Write(writer);
      writer.EndArray();
      break;
    case JsonValueKind::Object:
      writer.StartObject();
      for (const JsonMember& m : container_->members) {
        writer.PropertyName(m.name);
        m.value.Write(writer);
      }
      writer.EndObject();
      break;
  }
}

std::string JsonValue::ToString(bool indented) const {
  JsonTextWriter writer(indented);
  Write(writer);
  return writer.TakeText();
}

bool JsonValue::IsNumber() const {
  return kind_ == JsonValueKind::Integer || kind_ == JsonValueKind::Float || kind_ == JsonValueKind::Double;
}

bool JsonValue::AsBool() const { return kind_ == JsonValueKind::Boolean && number_.b; }

int64_t JsonValue::AsInt64() const {
  return kind_ == JsonValueKind::Integer && !oversized_ ? number_.i : 0;
}

double JsonValue::AsDouble() const {
  switch (kind_) {
    case JsonValueKind::Integer: return oversized_ ? 0.0 : static_cast<double>(number_.i);
    case JsonValueKind::Float: return number_.f;
    case JsonValueKind::Double: return number_.d;
    default: return 0.0;
  }
}

float JsonValue::AsFloat() const {
  return kind_ == JsonValueKind::Float ? number_.f : static_cast<float>(AsDouble());
}

const std::string& JsonValue::AsString() const {
  return kind_ == JsonValueKind::String || oversized_ ? text_ : kEmpty;
}

size_t JsonValue::Size() const {
  if (kind_ == JsonValueKind::Array) return container_->items.size();
  if (kind_ == JsonValueKind::Object) return container_->members.size();
  return 0;
}

const std::vector<JsonValue>& JsonValue::Items() const {
  return kind_ == JsonValueKind::Array ? container_->items : kNoItems;
}

JsonValue& JsonValue::Append(JsonValue value) {
  if (kind_ != JsonValueKind::Array) throw std::logic_error("Append on a JSON value that is not an array");
  container_->items.push_back(std::move(value));
  return container_->items.back();
}

const std::vector<JsonMember>& JsonValue::Members() const {
  return kind_ == JsonValueKind::Object ? container_->members : kNoMembers;
}

size_t JsonValue::IndexOf(std::string_view key) const {
  const auto& members = container_->members;
  if (members.size() < kIndexFrom) {
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i].name == key) return i;
    return members.size();
  }
  if (!container_->index) container_->index = std::make_unique<KeyIndex>();
  KeyIndex& index = *container_->index;
  if (index.size() != members.size()) {
    index.clear();
    for (size_t i = 0; i < members.size(); ++i) index.emplace(members[i].name, i);
  }
  auto it = index.find(key);
  return it == index.end() ? members.size() : it->second;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind_ != JsonValueKind::Object) return nullptr;
  size_t i = IndexOf(key);
  return i < container_->members.size() ? &container_->members[i].value : nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
  return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(key));
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
  if (kind_ != JsonValueKind::Object) throw std::logic_error("Set on a JSON value that is not an object");
  size_t i = IndexOf(key);
  if (i < container_->members.size()) return container_->members[i].value = std::move(value);
  return AddMember(std::string(key), std::move(value));
}

JsonValue& JsonValue::AddMember(std::string key, JsonValue value) {
  auto& members = container_->members;
  members.push_back(JsonMember{std::move(key), std::move(value)});
  if (container_->index && !container_->index->empty())
    container_->index->emplace(members.back().name, members.size() - 1);
  return members.back().value;
}

bool JsonValue::Remove(std::string_view key) {
  if (kind_ != JsonValueKind::Object) return false;
  size_t i = IndexOf(key);
  auto& members = container_->members;
  if (i >= members.size()) return false;
  members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
  container_->index.reset();
  return true;
}

bool JsonValue::operator==(const JsonValue& other) const {
  if (kind_ != other.kind_ || oversized_ != other.oversized_) return false;
  switch (kind_) {
    case JsonValueKind::Null: return true;
    case JsonValueKind::Boolean: return number_.b == other.number_.b;
    case JsonValueKind::Integer: return oversized_ ? text_ == other.text_ : number_.i == other.number_.i;
    case JsonValueKind::Float: return number_.f == other.number_.f;
    case JsonValueKind::Double: return number_.d == other.number_.d;
    case JsonValueKind::String: return text_ == other.text_;
    case JsonValueKind::Array: return container_->items == other.container_->items;
    case JsonValueKind::Object: return container_->members == other.container_->members;
  }
  return false;
}

}  // namespace engine::json
