#pragma once
// Writer of the exact JSON text forms: compact (no whitespace) or indented
// (two spaces per level, ": " after keys). Escapes and number text follow the
// record format: floats with 7 significant digits when they read back, else 9;
// doubles with 15, else 17; a ".0" appended to integral-looking numbers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

class JsonTextWriter {
 public:
  explicit JsonTextWriter(bool indented = false);

  void StartObject();
  void EndObject();
  void StartArray();
  void EndArray();
  void PropertyName(std::string_view name);
  // A name already in its escaped form (as AppendEscaped writes it), put
  // between the quotes as it is: names known in advance are escaped once.
  void EscapedPropertyName(std::string_view escaped);
  void String(std::string_view value);
  void Integer(int64_t value);
  // Digits written as they are: an integer too large for 64 bits read earlier.
  void RawNumber(std::string_view digits);
  void Float(float value);
  void Double(double value);
  void Boolean(bool value);
  void Null();

  const std::string& Text() const { return out_; }
  std::string TakeText();

 private:
  void BeforeValue();
  void NewLine();
  // Room for `extra` more bytes. The text grows fourfold at a time: large
  // texts then copy (and fault in) far fewer pages than with doubling.
  void Room(size_t extra) {
    if (out_.capacity() - out_.size() < extra) Grow(extra);
  }
  void Grow(size_t extra);

  std::string out_;
  bool indented_;
  // One entry per open container: count of values written in it.
  std::vector<int> counts_;
  bool afterName_ = false;
};

// Text forms used by the writer, exposed for tests and other writers.
std::string FormatFloat(float value);
std::string FormatDouble(double value);
void AppendEscaped(std::string& out, std::string_view text);

// The same for writers that keep their own buffer: each writes at out, which
// must have the room given, and returns the end of what it wrote.
// A string's content, escaped (no quotes).
constexpr size_t EscapedRoom(size_t size) { return 6 * size + 16; }
char* WriteEscaped(char* out, std::string_view text);
// A number as a value: its text, or the quoted "NaN", "Infinity", "-Infinity".
constexpr size_t kNumberValueRoom = 48;
char* WriteFloatValue(char* out, float value);
char* WriteDoubleValue(char* out, double value);

// Compact JSON text laid out as the indented writer lays it out.
std::string IndentedText(std::string_view compact);

}  // namespace engine::json
