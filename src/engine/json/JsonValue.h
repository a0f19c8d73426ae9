#pragma once
// Ordered JSON tree. Objects keep their members in insertion order (the order
// in which they are written); numbers keep the kind they were made with.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::json {

class JsonTextWriter;
class JsonTokenReader;

enum class JsonValueKind { Null, Boolean, Integer, Float, Double, String, Array, Object };

struct JsonMember;

class JsonValue {
 public:
  JsonValue();  // null
  JsonValue(std::nullptr_t);
  JsonValue(bool value);
  // Any integer type, as 64 bits.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  JsonValue(T value) : JsonValue(IntegerTag{}, static_cast<int64_t>(value)) {}
  JsonValue(float value);
  JsonValue(double value);
  JsonValue(std::string value);
  JsonValue(std::string_view value);
  JsonValue(const char* value);
  ~JsonValue();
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
  bool IsOversizedInteger() const { return kind_ == JsonValueKind::Integer && oversized_; }

  // Plain values; a value of another kind gives false, 0 or the empty text.
  bool AsBool() const;
  int64_t AsInt64() const;
  // Integer, Float or Double converted.
  double AsDouble() const;
  float AsFloat() const;
  // String: its text; an oversized Integer: its digits.
  const std::string& AsString() const;

  // Arrays and objects: the number of elements or members; others 0.
  size_t Size() const;

  // Arrays.
  const std::vector<JsonValue>& Items() const;
  JsonValue& Append(JsonValue value);
  const JsonValue& At(size_t index) const { return Items().at(index); }

  // Objects. Set replaces the value of an existing key in its place.
  const std::vector<JsonMember>& Members() const;
  const JsonValue* Find(std::string_view key) const;
  JsonValue* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  JsonValue& Set(std::string_view key, JsonValue value);
  bool Remove(std::string_view key);

  // Same kind and same content; object members compared in order.
  bool operator==(const JsonValue& other) const;

 private:
  struct Container;
  struct Builder;
  struct IntegerTag {};
  JsonValue(IntegerTag, int64_t value);
  void MakeContainer(JsonValueKind kind);
  size_t IndexOf(std::string_view key) const;
  // Appends without looking for the key.
  JsonValue& AddMember(std::string key, JsonValue value);

  JsonValueKind kind_ = JsonValueKind::Null;
  bool oversized_ = false;
  union {
    bool b;
    int64_t i;
    float f;
    double d;
  } number_{};
  std::string text_;
  std::unique_ptr<Container> container_;
};

struct JsonMember {
  std::string name;
  JsonValue value;
  bool operator==(const JsonMember& other) const = default;
};

}  // namespace engine::json
