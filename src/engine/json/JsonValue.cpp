#include "engine/json/JsonValue.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/json/JsonArena.h"
#include "engine/json/JsonTextWriter.h"
#include "engine/json/JsonTokenReader.h"

namespace engine::json {

namespace {

// Objects up to this size are searched in order; larger ones get a key index.
constexpr size_t kIndexFrom = 16;

// The arena of a parse starts at about the text's size, within these bounds.
constexpr size_t kSmallestArena = 512;
constexpr size_t kLargestFirstBlock = size_t{1} << 20;

bool IsIntegerText(std::string_view digits) {
  size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
  if (digits.size() <= sign) return false;
  for (size_t i = sign; i < digits.size(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return false;
  return true;
}

// Looks keys up by view, without a copy of the key.
struct KeyHash {
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
};

// Most keys differ in length or in their first or last byte; memcmp only
// for the rest.
inline bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a.back() == b.back())) &&
         std::memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

// Keys are views into the object's arena or key store, which outlive the index.
using KeyIndex = std::unordered_map<std::string_view, uint32_t, KeyHash>;

struct JsonValue::Container {
  explicit Container(bool isObject) : object(isObject) {}

  JsonValue* Items() const { return static_cast<JsonValue*>(data); }
  JsonMember* Members() const { return static_cast<JsonMember*>(data); }

  // JsonValue[] for arrays, JsonMember[] for objects.
  void* data = nullptr;
  uint32_t size = 0;
  uint32_t capacity = 0;
  bool object;
  bool dataInArena = false;
  bool selfInArena = false;
  // The arena of the parse that made this container, if any: its keys and
  // strings lie there.
  JsonArena* arena = nullptr;
  // Kept by the root of a parse and by any container taken out of it.
  std::shared_ptr<JsonArena> hold;
  // Keys added after parsing.
  std::unique_ptr<JsonArena> keys;
  // Built on the first lookup of a large object; dropped on removal. Apart,
  // so that the many small containers stay small.
  std::unique_ptr<KeyIndex> index;
};

namespace {

using Container = JsonValue::Container;

}  // namespace

// ---- text ----

JsonValue::JsonValue(std::string_view value) : kind_(JsonValueKind::String) { SetText(value); }

void JsonValue::SetText(std::string_view text) {
  if (text.size() <= kInline) {
    text_ = Text::Inline;
    inlineSize_ = static_cast<uint8_t>(text.size());
    if (!text.empty()) std::memcpy(u_.in, text.data(), text.size());
    return;
  }
  char* copy = new char[text.size()];
  std::memcpy(copy, text.data(), text.size());
  text_ = Text::Owned;
  u_.t.data = copy;
  u_.t.size = text.size();
}

// ---- containers ----

struct JsonValue::Builder {
  // Everything a value holds, without its ownership: what the stacks of a
  // parse keep until the container closes.
  struct Rep {
    JsonValueKind kind = JsonValueKind::Null;
    JsonValue::Text text = JsonValue::Text::None;
    uint8_t inlineSize = 0;
    JsonValue::Payload u{};
  };
  struct MemberRep {
    JsonText key;
    Rep value;
  };

  static JsonValue Adopt(const Rep& rep) noexcept {
    JsonValue v;
    v.kind_ = rep.kind;
    v.text_ = rep.text;
    v.inlineSize_ = rep.inlineSize;
    v.u_ = rep.u;
    return v;
  }
  static void Drop(const Rep& rep) noexcept { Adopt(rep); }
  static void Relocate(JsonValue* to, JsonValue& from) noexcept {
    new (to) JsonValue(RelocateTag{}, from);
    from.~JsonValue();
  }
  static void Relocate(JsonMember* to, JsonMember& from) noexcept {
    new (to) JsonMember{from.name, JsonValue(RelocateTag{}, from.value)};
    from.~JsonMember();
  }

  JsonTokenReader& reader;
  JsonArena& arena;
  std::vector<Rep> values;
  std::vector<MemberRep> members;

  Builder(JsonTokenReader& r, JsonArena& a) : reader(r), arena(a) {
    values.reserve(64);
    members.reserve(64);
  }
  // On a failed parse, what the stacks still hold goes.
  ~Builder() {
    for (const Rep& r : values) Drop(r);
    for (const MemberRep& m : members) Drop(m.value);
  }

  Container* NewContainer(bool object, size_t count, size_t elementSize) {
    constexpr size_t head = (sizeof(Container) + 15) & ~size_t{15};
    char* p = static_cast<char*>(arena.Allocate(head + count * elementSize, 16));
    Container* c = new (p) Container(object);
    c->selfInArena = true;
    c->dataInArena = true;
    c->arena = &arena;
    c->size = c->capacity = static_cast<uint32_t>(count);
    c->data = count ? p + head : nullptr;
    return c;
  }

  // The value at the current token.
  void Fill(Rep& out) {
    switch (reader.Kind()) {
      case JsonTokenKind::StartObject: return FillObject(out);
      case JsonTokenKind::StartArray: return FillArray(out);
      case JsonTokenKind::Integer:
        out.kind = JsonValueKind::Integer;
        if (reader.IntegerOverflow()) KeepText(out, reader.RawNumber());
        else out.u.i = reader.IntegerValue();
        return;
      case JsonTokenKind::Float:
        out.kind = JsonValueKind::Double;
        out.u.d = reader.FloatValue();
        return;
      case JsonTokenKind::String:
        out.kind = JsonValueKind::String;
        KeepText(out, reader.StringView());
        return;
      case JsonTokenKind::Boolean:
        out.kind = JsonValueKind::Boolean;
        out.u.b = reader.BooleanValue();
        return;
      default:
        return;
    }
  }

  void KeepText(Rep& out, std::string_view text) {
    if (text.size() <= kInline) {
      out.text = JsonValue::Text::Inline;
      out.inlineSize = static_cast<uint8_t>(text.size());
      if (!text.empty()) std::memcpy(out.u.in, text.data(), text.size());
      return;
    }
    JsonText copy = arena.Copy(text);
    out.text = JsonValue::Text::Arena;
    out.u.t.data = copy.data();
    out.u.t.size = copy.size();
  }

  void FillArray(Rep& out) {
    const size_t base = values.size();
    while (reader.Read() && reader.Kind() != JsonTokenKind::EndArray) {
      Rep r;
      Fill(r);
      values.push_back(r);
    }
    const size_t count = values.size() - base;
    Container* c = NewContainer(false, count, sizeof(JsonValue));
    for (size_t i = 0; i < count; ++i) new (c->Items() + i) JsonValue(Adopt(values[base + i]));
    values.resize(base);
    out.kind = JsonValueKind::Array;
    out.u.c = c;
  }

  // A repeated key keeps its first place and takes the last value, as Set.
  void FillObject(Rep& out) {
    const size_t base = members.size();
    std::unique_ptr<KeyIndex> index;
    while (reader.Read() && reader.Kind() == JsonTokenKind::PropertyName) {
      // The token's view lasts only to the next token.
      std::string_view key = reader.StringView();
      const size_t count = members.size() - base;
      size_t found = count;
      if (count < kIndexFrom) {
        for (size_t i = 0; i < count; ++i)
          if (SameKey(members[base + i].key, key)) {
            found = i;
            break;
          }
      } else {
        if (!index) {
          index = std::make_unique<KeyIndex>();
          index->reserve(count * 2);
          for (size_t i = 0; i < count; ++i) index->emplace(members[base + i].key, static_cast<uint32_t>(i));
        }
        auto it = index->find(key);
        if (it != index->end()) found = it->second;
      }
      JsonText kept = found == count ? arena.Copy(key) : JsonText();
      if (!reader.Read()) break;
      Rep r;
      Fill(r);
      if (found == count) {
        members.push_back(MemberRep{kept, r});
        if (index) index->emplace(kept, static_cast<uint32_t>(count));
      } else {
        Drop(members[base + found].value);
        members[base + found].value = r;
      }
    }
    const size_t count = members.size() - base;
    Container* c = NewContainer(true, count, sizeof(JsonMember));
    for (size_t i = 0; i < count; ++i)
      new (c->Members() + i) JsonMember{members[base + i].key, Adopt(members[base + i].value)};
    members.resize(base);
    // Handed over: the object's own lookups need not build it again.
    c->index = std::move(index);
    out.kind = JsonValueKind::Object;
    out.u.c = c;
  }
};

namespace {

template <class T>
void DestroyElements(T* data, size_t count) noexcept {
  for (size_t i = 0; i < count; ++i) data[i].~T();
}

}  // namespace

void JsonValue::Release() noexcept {
  if (text_ == Text::Owned) {
    delete[] u_.t.data;
    text_ = Text::None;
    return;
  }
  if (kind_ != JsonValueKind::Array && kind_ != JsonValueKind::Object) return;
  Container* c = u_.c;
  if (!c) return;
  if (c->object) DestroyElements(c->Members(), c->size);
  else DestroyElements(c->Items(), c->size);
  if (!c->dataInArena) ::operator delete(c->data);
  // The arena may hold this very container: it goes last.
  std::shared_ptr<JsonArena> hold = std::move(c->hold);
  if (c->selfInArena) c->~Container();
  else delete c;
}

void JsonValue::MakeContainer(JsonValueKind kind) {
  kind_ = kind;
  u_.c = new Container(kind == JsonValueKind::Object);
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
  v.SetText(digits);
  return v;
}

// ---- copies and moves ----

JsonValue::JsonValue(const JsonValue& other) : kind_(other.kind_), text_(other.text_), inlineSize_(other.inlineSize_), u_(other.u_) {
  if (text_ == Text::Owned || text_ == Text::Arena) {
    text_ = Text::None;
    SetText(other.AsString());
    return;
  }
  if (kind_ != JsonValueKind::Array && kind_ != JsonValueKind::Object) return;
  // A deep copy on the heap, keys in a store of its own. Built apart, so
  // that a failure half way lets go of what was copied.
  kind_ = JsonValueKind::Null;
  const Container& from = *other.u_.c;
  JsonValue copy;
  copy.MakeContainer(other.kind_);
  Container& c = *copy.u_.c;
  if (from.size) {
    size_t elementSize = from.object ? sizeof(JsonMember) : sizeof(JsonValue);
    c.data = ::operator new(from.size * elementSize);
    c.capacity = from.size;
  }
  if (from.object) {
    size_t keyBytes = 0;
    for (uint32_t i = 0; i < from.size; ++i) keyBytes += from.Members()[i].name.size();
    if (keyBytes) c.keys = std::make_unique<JsonArena>(keyBytes);
    for (uint32_t i = 0; i < from.size; ++i) {
      const JsonMember& m = from.Members()[i];
      new (c.Members() + i) JsonMember{c.keys ? c.keys->Copy(m.name) : JsonText(), m.value};
      ++c.size;
    }
  } else {
    for (uint32_t i = 0; i < from.size; ++i) {
      new (c.Items() + i) JsonValue(from.Items()[i]);
      ++c.size;
    }
  }
  kind_ = copy.kind_;
  u_.c = copy.u_.c;
  copy.kind_ = JsonValueKind::Null;
}

JsonValue::JsonValue(JsonValue&& other) noexcept
    : kind_(other.kind_), text_(other.text_), inlineSize_(other.inlineSize_), u_(other.u_) {
  if (text_ == Text::Arena) {
    // A view of the arena of the container other lies in: taken out, the
    // text gets a copy of its own.
    text_ = Text::None;
    SetText(std::string_view(other.u_.t.data, other.u_.t.size));
  } else if ((kind_ == JsonValueKind::Array || kind_ == JsonValueKind::Object) && u_.c->arena && !u_.c->hold) {
    // A container taken out of a parsed tree keeps the tree's arena.
    u_.c->hold = u_.c->arena->shared_from_this();
  }
  other.kind_ = JsonValueKind::Null;
  other.text_ = Text::None;
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
  if (this != &other) *this = JsonValue(other);
  return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  if (this != &other) {
    // The other value may lie inside our own container: take it out first,
    // then let the old content go.
    JsonValue taken(std::move(other));
    Release();
    kind_ = taken.kind_;
    text_ = taken.text_;
    inlineSize_ = taken.inlineSize_;
    u_ = taken.u_;
    taken.kind_ = JsonValueKind::Null;
    taken.text_ = Text::None;
  }
  return *this;
}

// ---- parsing and writing ----

JsonValue JsonValue::ReadValue(JsonTokenReader& reader, size_t arenaSize) {
  std::shared_ptr<JsonArena> arena = std::make_shared<JsonInlineArena>(arenaSize);
  Builder::Rep rep;
  {
    Builder builder(reader, *arena);
    builder.Fill(rep);
  }
  JsonValue value = Builder::Adopt(rep);
  if (value.kind_ == JsonValueKind::Array || value.kind_ == JsonValueKind::Object) {
    value.u_.c->hold = std::move(arena);
  } else if (value.text_ == Text::Arena) {
    // A lone string has no container to keep the arena.
    std::string_view text(value.u_.t.data, value.u_.t.size);
    value.text_ = Text::None;
    value.SetText(text);
  }
  return value;
}

JsonValue JsonValue::Read(JsonTokenReader& reader) { return ReadValue(reader, kSmallestArena); }

JsonValue JsonValue::Parse(std::string_view text) {
  JsonTokenReader reader(text);
  if (!reader.Read()) throw JsonReaderException("The text holds no JSON value.", reader.LineNumber(), 1);
  JsonValue value = ReadValue(reader, std::clamp(text.size(), kSmallestArena, kLargestFirstBlock));
  // The token reader refuses anything after the first value.
  reader.Read();
  return value;
}

void JsonValue::Write(JsonTextWriter& writer) const {
  switch (kind_) {
    case JsonValueKind::Null: writer.Null(); break;
    case JsonValueKind::Boolean: writer.Boolean(u_.b); break;
    case JsonValueKind::Integer:
      if (text_ != Text::None) writer.RawNumber(AsString());
      else writer.Integer(u_.i);
      break;
    case JsonValueKind::Float: writer.Float(u_.f); break;
    case JsonValueKind::Double: writer.Double(u_.d); break;
    case JsonValueKind::String: writer.String(AsString()); break;
    case JsonValueKind::Array:
      writer.StartArray();
      for (const JsonValue& item : Items()) item.Write(writer);
      writer.EndArray();
      break;
    case JsonValueKind::Object:
      writer.StartObject();
      for (const JsonMember& m : Members()) {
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

double JsonValue::AsDouble() const {
  switch (kind_) {
    case JsonValueKind::Integer: return text_ != Text::None ? 0.0 : static_cast<double>(u_.i);
    case JsonValueKind::Float: return u_.f;
    case JsonValueKind::Double: return u_.d;
    default: return 0.0;
  }
}

float JsonValue::AsFloat() const {
  return kind_ == JsonValueKind::Float ? u_.f : static_cast<float>(AsDouble());
}

size_t JsonValue::Size() const {
  return kind_ == JsonValueKind::Array || kind_ == JsonValueKind::Object ? u_.c->size : 0;
}

JsonSpan<JsonValue> JsonValue::Items() const {
  if (kind_ != JsonValueKind::Array) return {};
  return JsonSpan<JsonValue>(u_.c->Items(), u_.c->size);
}

JsonSpan<JsonMember> JsonValue::Members() const {
  if (kind_ != JsonValueKind::Object) return {};
  return JsonSpan<JsonMember>(u_.c->Members(), u_.c->size);
}

// Room for one more element; elements move to the heap when the container
// grows out of its place in the arena.
template <class T>
T* JsonValue::Grow(Container& c) {
  if (c.size == c.capacity) {
    uint32_t capacity = std::max<uint32_t>(4, c.capacity * 2);
    T* fresh = static_cast<T*>(::operator new(size_t{capacity} * sizeof(T)));
    T* old = static_cast<T*>(c.data);
    for (uint32_t i = 0; i < c.size; ++i) Builder::Relocate(fresh + i, old[i]);
    if (!c.dataInArena) ::operator delete(c.data);
    c.data = fresh;
    c.capacity = capacity;
    c.dataInArena = false;
  }
  return static_cast<T*>(c.data) + c.size;
}

JsonValue& JsonValue::Append(JsonValue value) {
  if (kind_ != JsonValueKind::Array) throw std::logic_error("Append on a JSON value that is not an array");
  Container& c = *u_.c;
  JsonValue* slot = Grow<JsonValue>(c);
  new (slot) JsonValue(std::move(value));
  ++c.size;
  return *slot;
}

size_t JsonValue::IndexOf(std::string_view key) const {
  const Container& c = *u_.c;
  const JsonMember* members = c.Members();
  if (c.size < kIndexFrom) {
    for (uint32_t i = 0; i < c.size; ++i)
      if (SameKey(members[i].name, key)) return i;
    return c.size;
  }
  Container& m = const_cast<Container&>(c);
  if (!m.index) m.index = std::make_unique<KeyIndex>();
  KeyIndex& index = *m.index;
  if (index.size() != c.size) {
    index.clear();
    for (uint32_t i = 0; i < c.size; ++i) index.emplace(members[i].name, i);
  }
  auto it = index.find(key);
  return it == index.end() ? c.size : it->second;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind_ != JsonValueKind::Object) return nullptr;
  size_t i = IndexOf(key);
  return i < u_.c->size ? &u_.c->Members()[i].value : nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
  return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(key));
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
  if (kind_ != JsonValueKind::Object) throw std::logic_error("Set on a JSON value that is not an object");
  Container& c = *u_.c;
  size_t i = IndexOf(key);
  if (i < c.size) return c.Members()[i].value = std::move(value);
  if (!c.keys) c.keys = std::make_unique<JsonArena>(256);
  JsonText kept = c.keys->Copy(key);
  JsonMember* slot = Grow<JsonMember>(c);
  new (slot) JsonMember{kept, std::move(value)};
  ++c.size;
  if (c.index && !c.index->empty()) c.index->emplace(kept, c.size - 1);
  return slot->value;
}

bool JsonValue::Remove(std::string_view key) {
  if (kind_ != JsonValueKind::Object) return false;
  Container& c = *u_.c;
  size_t i = IndexOf(key);
  if (i >= c.size) return false;
  JsonMember* members = c.Members();
  members[i].~JsonMember();
  for (size_t j = i + 1; j < c.size; ++j) Builder::Relocate(members + j - 1, members[j]);
  --c.size;
  c.index.reset();
  return true;
}

bool JsonValue::operator==(const JsonValue& other) const {
  if (kind_ != other.kind_ || IsOversizedInteger() != other.IsOversizedInteger()) return false;
  switch (kind_) {
    case JsonValueKind::Null: return true;
    case JsonValueKind::Boolean: return u_.b == other.u_.b;
    case JsonValueKind::Integer:
      return IsOversizedInteger() ? std::string_view(AsString()) == std::string_view(other.AsString()) : u_.i == other.u_.i;
    case JsonValueKind::Float: return u_.f == other.u_.f;
    case JsonValueKind::Double: return u_.d == other.u_.d;
    case JsonValueKind::String: return std::string_view(AsString()) == std::string_view(other.AsString());
    case JsonValueKind::Array: {
      auto a = Items(), b = other.Items();
      return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    case JsonValueKind::Object: {
      auto a = Members(), b = other.Members();
      return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
  }
  return false;
}

}  // namespace engine::json
