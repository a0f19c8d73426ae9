#include "engine/json/JsonTokenReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace engine::json {

namespace {

// Containers deeper than this are refused: readers above recurse per level.
constexpr int kMaxDepth = 256;

constexpr unsigned kParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag |
                                 rapidjson::kParseNumbersAsStringsFlag |
                                 rapidjson::kParseValidateEncodingFlag;

struct Token {
  JsonTokenKind kind;
  bool value;        // Boolean value
  uint32_t begin;    // text of strings, names and numbers in the buffer
  uint32_t length;
  uint32_t end;      // offset in the source text just after the token
};

// The source as RapidJSON reads it in place. Copy optimization off, so that
// Tell() on this object follows the parse inside strings and numbers too.
struct SourceStream : rapidjson::InsituStringStream {
  explicit SourceStream(char* text) : rapidjson::InsituStringStream(text) {}
};

std::string Positioned(const std::string& message, int line, int position) {
  return message + " Line " + std::to_string(line) + ", position " + std::to_string(position) + ".";
}

}  // namespace
}  // namespace engine::json

template <>
struct rapidjson::StreamTraits<engine::json::SourceStream> {
  enum { copyOptimization = 0 };
};

namespace engine::json {

const char* JsonTokenKindName(JsonTokenKind kind) {
  switch (kind) {
    case JsonTokenKind::None: return "None";
    case JsonTokenKind::StartObject: return "StartObject";
    case JsonTokenKind::EndObject: return "EndObject";
    case JsonTokenKind::StartArray: return "StartArray";
    case JsonTokenKind::EndArray: return "EndArray";
    case JsonTokenKind::PropertyName: return "PropertyName";
    case JsonTokenKind::Integer: return "Integer";
    case JsonTokenKind::Float: return "Float";
    case JsonTokenKind::String: return "String";
    case JsonTokenKind::Boolean: return "Boolean";
    case JsonTokenKind::Null: return "Null";
  }
  return "None";
}

JsonReaderException::JsonReaderException(const std::string& message, int line, int position)
    : std::runtime_error(Positioned(message, line, position)), line_(line), position_(position) {}

struct JsonTokenReader::Impl {
  std::string_view source;
  // Copy of the source that RapidJSON unescapes strings into.
  std::string buffer;
  std::vector<Token> tokens;
  bool parsed = false;
  size_t next = 0;  // index of the next token to hand out
  bool failed = false;
  std::string errorMessage;
  size_t errorOffset = 0;

  // Current token.
  JsonTokenKind kind = JsonTokenKind::None;
  std::string stringValue;
  std::string rawNumber;
  int64_t integerValue = 0;
  bool integerOverflow = false;
  double floatValue = 0;
  bool booleanValue = false;
  int depth = 0;
  int pendingDepth = 0;  // depth after the current token
  size_t currentEnd = 0;

  // Line and position counted forward on demand.
  mutable size_t cursorOffset = 0;
  mutable int cursorLine = 1;
  mutable int cursorPosition = 0;

  void Advance(size_t offset) const {
    if (offset < cursorOffset) return;
    const char* s = source.data();
    for (size_t i = cursorOffset; i < offset && i < source.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '\n') {
        // The '\n' of "\r\n" was counted with its '\r'.
        if (i > 0 && s[i - 1] == '\r') continue;
        ++cursorLine;
        cursorPosition = 0;
      } else if (c == '\r') {
        ++cursorLine;
        cursorPosition = 0;
      } else if ((c & 0xC0) != 0x80) {
        ++cursorPosition;
      }
    }
    cursorOffset = offset;
  }

  struct Handler {
    Impl& impl;
    SourceStream& stream;
    int depth = 0;

    // Scalars are reported once consumed, so Tell() is their end.
    void Push(JsonTokenKind k, const char* str, size_t length, bool value = false) {
      Token t{k, value, 0, static_cast<uint32_t>(length), static_cast<uint32_t>(stream.Tell())};
      if (str) t.begin = static_cast<uint32_t>(str - impl.buffer.data());
      impl.tokens.push_back(t);
    }
    // Brackets are reported before they are consumed.
    void PushBracket(JsonTokenKind k) {
      impl.tokens.push_back(Token{k, false, 0, 0, static_cast<uint32_t>(stream.Tell() + 1)});
    }
    bool Null() { Push(JsonTokenKind::Null, nullptr, 0); return true; }
    bool Bool(bool b) { Push(JsonTokenKind::Boolean, nullptr, 0, b); return true; }
    // Numbers come as their text (kParseNumbersAsStringsFlag).
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) {
      if (copy) return false;
      // In place and without copy optimization, str is not the number's
      // start: the digits end where the stream stands.
      const char* digits = impl.buffer.data() + stream.Tell() - length;
      bool isFloat = false;
      for (rapidjson::SizeType i = 0; i < length; ++i) {
        char c = digits[i];
        if (c == '.' || c == 'e' || c == 'E') isFloat = true;
      }
      Push(isFloat ? JsonTokenKind::Float : JsonTokenKind::Integer, digits, length);
      return true;
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
      if (copy) return false;
      Push(JsonTokenKind::String, str, length);
      return true;
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) {
      if (copy) return false;
      Push(JsonTokenKind::PropertyName, str, length);
      return true;
    }
    bool StartObject() { return Open(JsonTokenKind::StartObject); }
    bool EndObject(rapidjson::SizeType) { --depth; PushBracket(JsonTokenKind::EndObject); return true; }
    bool StartArray() { return Open(JsonTokenKind::StartArray); }
    bool EndArray(rapidjson::SizeType) { --depth; PushBracket(JsonTokenKind::EndArray); return true; }
    bool Open(JsonTokenKind k) {
      if (++depth > kMaxDepth) {
        impl.errorMessage = "The maximum nesting depth of " + std::to_string(kMaxDepth) + " is exceeded.";
        return false;
      }
      PushBracket(k);
      return true;
    }
  };

  void Parse() {
    parsed = true;
    if (source.size() >= std::numeric_limits<uint32_t>::max()) {
      Fail("The text is too long.", 0);
      return;
    }
    buffer.assign(source.data(), source.size());
    // Whitespace-only text has no tokens; it is not an error.
    size_t firstNonWhite = source.find_first_not_of(" \t\n\r");
    if (firstNonWhite == std::string_view::npos) return;

    SourceStream stream(buffer.data());
    Handler handler{*this, stream};
    rapidjson::Reader reader;
    rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, handler);
    if (result.IsError()) {
      if (errorMessage.empty()) errorMessage = rapidjson::GetParseError_En(result.Code());
      Fail(errorMessage, result.Offset());
      return;
    }
    // RapidJSON stops at a NUL byte; anything after it is not JSON.
    size_t end = stream.Tell();
    if (end < source.size()) Fail("Additional text encountered after finished reading JSON content.", end);
  }

  void Fail(const std::string& message, size_t offset) {
    failed = true;
    errorMessage = message;
    errorOffset = offset;
  }

  void Load(const Token& t) {
    kind = t.kind;
    currentEnd = t.end;
    depth = pendingDepth;
    switch (t.kind) {
      case JsonTokenKind::StartObject:
      case JsonTokenKind::StartArray:
        pendingDepth = depth + 1;
        break;
      case JsonTokenKind::EndObject:
      case JsonTokenKind::EndArray:
        depth = --pendingDepth;
        break;
      case JsonTokenKind::PropertyName:
      case JsonTokenKind::String:
        stringValue.assign(buffer.data() + t.begin, t.length);
        break;
      case JsonTokenKind::Integer:
        LoadInteger(t);
        break;
      case JsonTokenKind::Float:
        LoadFloat(t);
        break;
      case JsonTokenKind::Boolean:
        booleanValue = t.value;
        break;
      default:
        break;
    }
  }

  void LoadInteger(const Token& t) {
    rawNumber.assign(buffer.data() + t.begin, t.length);
    integerValue = 0;
    auto r = std::from_chars(rawNumber.data(), rawNumber.data() + rawNumber.size(), integerValue);
    integerOverflow = r.ec != std::errc();
    if (integerOverflow) integerValue = 0;
  }

  void LoadFloat(const Token& t) {
    rawNumber.assign(buffer.data() + t.begin, t.length);
    floatValue = 0;
    auto r = std::from_chars(rawNumber.data(), rawNumber.data() + rawNumber.size(), floatValue);
    if (r.ec == std::errc::result_out_of_range) {
      // Too small gives zero, too large infinity, as strtod does.
      bool negative = rawNumber[0] == '-';
      size_t e = rawNumber.find_first_of("eE");
      bool tiny = e != std::string::npos && rawNumber[e + 1] == '-';
      floatValue = tiny ? 0.0 : std::numeric_limits<double>::infinity();
      if (negative) floatValue = -floatValue;
    }
  }
};

JsonTokenReader::JsonTokenReader(std::string_view text) : impl_(std::make_unique<Impl>()) {
  impl_->source = text;
}

JsonTokenReader::~JsonTokenReader() = default;

bool JsonTokenReader::Read() {
  Impl& m = *impl_;
  if (!m.parsed) m.Parse();
  if (m.next < m.tokens.size()) {
    m.Load(m.tokens[m.next++]);
    return true;
  }
  if (m.failed) {
    // The error is raised once the tokens before it are used up.
    m.kind = JsonTokenKind::None;
    m.currentEnd = m.errorOffset;
    m.Advance(m.errorOffset);
    // The position of an error is the column of the character at fault.
    throw JsonReaderException(m.errorMessage, m.cursorLine, m.cursorPosition + 1);
  }
  m.kind = JsonTokenKind::None;
  return false;
}

JsonTokenKind JsonTokenReader::Kind() const { return impl_->kind; }
const std::string& JsonTokenReader::StringValue() const { return impl_->stringValue; }
int64_t JsonTokenReader::IntegerValue() const { return impl_->integerValue; }
bool JsonTokenReader::IntegerOverflow() const { return impl_->integerOverflow; }
double JsonTokenReader::FloatValue() const { return impl_->floatValue; }
const std::string& JsonTokenReader::RawNumber() const { return impl_->rawNumber; }
bool JsonTokenReader::BooleanValue() const { return impl_->booleanValue; }
int JsonTokenReader::Depth() const { return impl_->depth; }

int JsonTokenReader::LineNumber() const {
  impl_->Advance(impl_->currentEnd);
  return impl_->cursorLine;
}

int JsonTokenReader::LinePosition() const {
  impl_->Advance(impl_->currentEnd);
  return impl_->cursorPosition;
}

void JsonTokenReader::SkipValue() {
  JsonTokenKind k = Kind();
  if (k != JsonTokenKind::StartObject && k != JsonTokenKind::StartArray) return;
  int depth = Depth();
  while (Read()) {
    JsonTokenKind e = Kind();
    if ((e == JsonTokenKind::EndObject || e == JsonTokenKind::EndArray) && Depth() == depth) return;
  }
}

}  // namespace engine::json
