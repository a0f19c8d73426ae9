#pragma once
// Ordered JSON tree. Objects keep their members in insertion order (the order
// in which they are written); numbers keep the kind they were made with.
//
// A parsed tree keeps its keys, strings and containers in one arena that its
// containers share: a container taken out of the tree (moved or copied) keeps
// the arena alive, and a string taken out gets its own copy, so no view of
// a tree ever outlives the text it shows.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/json/JsonSpan.h"
#include "engine/json/JsonText.h"

namespace engine::json {

class JsonTextWriter;
class JsonTokenReader;

enum class JsonValueKind : uint8_t { Null, Boolean, Integer, Float, Double, String, Array, Object };

struct JsonMember;

class JsonValue {
 public:
  struct Container;  // defined where it is used

  JsonValue() noexcept {}  // null
  JsonValue(std::nullptr_t) noexcept {}
  JsonValue(bool value) noexcept : kind_(JsonValueKind::Boolean) { u_.b = value; }
  // Any integer type, as 64 bits.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  JsonValue(T value) noexcept : kind_(JsonValueKind::Integer) {
    u_.i = static_cast<int64_t>(value);
  }
  JsonValue(float value) noexcept : kind_(JsonValueKind::Float) { u_.f = value; }
  JsonValue(double value) noexcept : kind_(JsonValueKind::Double) { u_.d = value; }
  JsonValue(const std::string& value) : JsonValue(std::string_view(value)) {}
  JsonValue(std::string_view value);
  JsonValue(const char* value) : JsonValue(std::string_view(value)) {}
  ~JsonValue() {
    if (text_ == Text::Owned || kind_ == JsonValueKind::Array || kind_ == JsonValueKind::Object) Release();
  }
  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;

  static JsonValue MakeObject();
  static JsonValue MakeArray();
  // An integer beyond 64 bits, kept as its decimal digits ("-" allowed).
  // Throws std::invalid_argument for anything else.
  static JsonValue OversizedInteger(std::string_view digits);

  // Parses one JSON text. Throws JsonReaderException on malformed text,
  // including empty text. Numbers with a fraction or exponent are doubles.
  static JsonValue Parse(std::string_view text);
  // Reads the value at the reader's current token (the reader ends on the
  // value's last token).
  static JsonValue Read(JsonTokenReader& reader);

  void Write(JsonTextWriter& writer) const;
  std::string ToString(bool indented = false) const;

  JsonValueKind Kind() const { return kind_; }
  bool IsNull() const { return kind_ == JsonValueKind::Null; }
  bool IsObject() const { return kind_ == JsonValueKind::Object; }
  bool IsArray() const { return kind_ == JsonValueKind::Array; }
  bool IsString() const { return kind_ == JsonValueKind::String; }
  // Integer, Float or Double.
  bool IsNumber() const;
  // An Integer whose digits do not fit in 64 bits (AsInt64 is then 0).
  bool IsOversizedInteger() const { return kind_ == JsonValueKind::Integer && text_ != Text::None; }

  // Plain values; a value of another kind gives false, 0 or the empty text.
  bool AsBool() const { return kind_ == JsonValueKind::Boolean && u_.b; }
  int64_t AsInt64() const { return kind_ == JsonValueKind::Integer && text_ == Text::None ? u_.i : 0; }
  // Integer, Float or Double converted.
  double AsDouble() const;
  float AsFloat() const;
  // String: its text; an oversized Integer: its digits. A view that lasts
  // while this value is neither changed, moved nor destroyed.
  JsonText AsString() const {
    switch (text_) {
      case Text::None: return {};
      case Text::Inline: return JsonText(u_.in, inlineSize_);
      default: return JsonText(u_.t.data, u_.t.size);
    }
  }

  // Arrays and objects: the number of elements or members; others 0.
  size_t Size() const;

  // Arrays.
  JsonSpan<JsonValue> Items() const;
  JsonValue& Append(JsonValue value);
  const JsonValue& At(size_t index) const { return Items().at(index); }

  // Objects. Set replaces the value of an existing key in its place.
  JsonSpan<JsonMember> Members() const;
  const JsonValue* Find(std::string_view key) const;
  JsonValue* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  JsonValue& Set(std::string_view key, JsonValue value);
  bool Remove(std::string_view key);

  // Same kind and same content; object members compared in order.
  bool operator==(const JsonValue& other) const;

 private:
  struct Builder;
  friend struct JsonMember;
  // Where a String's (or an oversized Integer's) text lies: in the value
  // itself, in a block the value owns, or in the arena of the container
  // the value lies in (only while it lies there).
  enum class Text : uint8_t { None, Inline, Owned, Arena };
  static constexpr size_t kInline = 16;
  struct RelocateTag {};

  // Takes other's content as it is (views included): only for moves of a
  // value between places of containers that share one arena.
  JsonValue(RelocateTag, JsonValue& other) noexcept : kind_(other.kind_), text_(other.text_), inlineSize_(other.inlineSize_), u_(other.u_) {
    other.kind_ = JsonValueKind::Null;
    other.text_ = Text::None;
  }
  static JsonValue ReadValue(JsonTokenReader& reader, size_t arenaSize);
  template <class T>
  static T* Grow(Container& c);
  size_t IndexOf(std::string_view key) const;
  void Release() noexcept;
  void SetText(std::string_view text);
  Container* Box() const { return u_.c; }
  void MakeContainer(JsonValueKind kind);

  JsonValueKind kind_ = JsonValueKind::Null;
  Text text_ = Text::None;
  uint8_t inlineSize_ = 0;
  union Payload {
    bool b;
    int64_t i;
    float f;
    double d;
    Container* c;
    struct {
      const char* data;
      size_t size;
    } t;
    char in[kInline];
  } u_{};
};

struct JsonMember {
  // The key lies in the arena or key store of the object holding the member.
  JsonText name;
  JsonValue value;
  bool operator==(const JsonMember& other) const {
    return std::string_view(name) == std::string_view(other.name) && value == other.value;
  }
};

}  // namespace engine::json
