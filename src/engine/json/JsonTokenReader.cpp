#include "engine/json/JsonTokenReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/json/JsonScan.h"

namespace engine::json {

namespace {

using scan::EscapedUnit;
using scan::IsDigit;
using scan::IsUtf8;
using scan::IsWhite;
using scan::ParseFloat;
using scan::ParseInteger;

// Containers deeper than this are refused. RapidJSON's recursive parser (the
// fast one) and the readers above recurse per level, so this bounds the stack.
constexpr int kMaxDepth = 256;

constexpr unsigned kParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
// Text that is not all well-formed UTF-8 is parsed with RapidJSON's own
// check, which places the error.
constexpr unsigned kCheckedParseFlags = kParseFlags | rapidjson::kParseValidateEncodingFlag;


// RapidJSON refuses a lone high surrogate escape and turns a lone low one
// into bytes that are not UTF-8, which then write back as other text. Each
// escape of an unpaired surrogate becomes "\ufffd" (same length, so every
// offset stays) and reads as U+FFFD.
void ReplaceUnpairedSurrogates(std::string& buffer) {
  char* text = buffer.data();
  const size_t size = buffer.size();
  size_t i = 0;
  while (i < size) {
    const void* found = std::memchr(text + i, '\\', size - i);
    if (!found) return;
    i = static_cast<size_t>(static_cast<const char*>(found) - text);
    int32_t unit = EscapedUnit(text, size, i);
    if (unit < 0xD800 || unit > 0xDFFF) {
      // Any other escape: skip the backslash and the character it escapes.
      i += 2;
      continue;
    }
    if (unit <= 0xDBFF) {
      int32_t next = EscapedUnit(text, size, i + 6);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        i += 12;
        continue;
      }
    }
    std::memcpy(text + i, "\\ufffd", 6);
    i += 6;
  }
}

struct Token {
  JsonTokenKind kind;
  bool value;        // Boolean value
  uint32_t begin;    // text of strings, names and numbers in the buffer
  uint32_t length;
  uint32_t end;      // offset in the source text just after the token
};

// End offset of a string token not yet found (see Impl::EndOf).
constexpr uint32_t kEndUnknown = 0xFFFFFFFF;

std::string Positioned(const std::string& message, int line, int position) {
  return message + " Line " + std::to_string(line) + ", position " + std::to_string(position) + ".";
}

}  // namespace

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

// The exact path: RapidJSON's SAX pass fills a flat token list over a copy of
// the whole text (the reader of record since the start; its errors and
// positions are the reference).
struct ExactTokens {
  std::string_view source;
  // Copy of the source that RapidJSON unescapes strings into.
  std::string buffer;
  std::vector<Token> tokens;
  bool parsed = false;
  size_t next = 0;  // index of the next token to hand out
  int pendingDepth = 0;  // depth after the current token
  bool failed = false;
  std::string errorMessage;
  size_t errorOffset = 0;
  // Set by the handler when it stops the parse at the nesting limit.
  std::string limitMessage;
  size_t limitOffset = 0;

  // RapidJSON works on a local copy of the stream inside strings and
  // numbers, so Tell() is right only for literals and brackets. Strings and
  // numbers are placed by their text in the buffer instead.
  struct Handler {
    ExactTokens& impl;
    rapidjson::InsituStringStream& stream;
    int depth = 0;

    void Push(JsonTokenKind k, uint32_t begin, uint32_t length, uint32_t end, bool value = false) {
      impl.tokens.push_back(Token{k, value, begin, length, end});
    }
    uint32_t OffsetOf(const char* str) const { return static_cast<uint32_t>(str - impl.buffer.data()); }
    bool Null() { Push(JsonTokenKind::Null, 0, 0, static_cast<uint32_t>(stream.Tell())); return true; }
    bool Bool(bool b) { Push(JsonTokenKind::Boolean, 0, 0, static_cast<uint32_t>(stream.Tell()), b); return true; }
    // Numbers come as their text (kParseNumbersAsStringsFlag).
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) {
      if (copy) return false;
      // In place, str is the number's own text in the buffer.
      bool isFloat = false;
      for (rapidjson::SizeType i = 0; i < length; ++i) {
        char c = str[i];
        if (c == '.' || c == 'e' || c == 'E') isFloat = true;
      }
      uint32_t begin = OffsetOf(str);
      Push(isFloat ? JsonTokenKind::Float : JsonTokenKind::Integer, begin, length, begin + length);
      return true;
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
      if (copy) return false;
      Push(JsonTokenKind::String, OffsetOf(str), length, kEndUnknown);
      return true;
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) {
      if (copy) return false;
      Push(JsonTokenKind::PropertyName, OffsetOf(str), length, kEndUnknown);
      return true;
    }
    bool StartObject() { return Open(JsonTokenKind::StartObject); }
    bool EndObject(rapidjson::SizeType) { --depth; return Bracket(JsonTokenKind::EndObject); }
    bool StartArray() { return Open(JsonTokenKind::StartArray); }
    bool EndArray(rapidjson::SizeType) { --depth; return Bracket(JsonTokenKind::EndArray); }
    // Brackets are reported once consumed.
    bool Bracket(JsonTokenKind k) {
      Push(k, 0, 0, static_cast<uint32_t>(stream.Tell()));
      return true;
    }
    bool Open(JsonTokenKind k) {
      if (++depth > kMaxDepth) {
        impl.limitMessage = "The maximum nesting depth of " + std::to_string(kMaxDepth) + " is exceeded.";
        impl.limitOffset = stream.Tell() - 1;
        return false;
      }
      return Bracket(k);
    }
  };

  // A string's text in the buffer starts just after its opening quote; its
  // end is found in the untouched source only when a position is asked for.
  size_t EndOf(const Token& t) const {
    if (t.end != kEndUnknown) return t.end;
    size_t i = t.begin;
    while (i < source.size() && source[i] != '"') i += source[i] == '\\' ? 2 : 1;
    return i + 1;
  }

  void Parse() {
    parsed = true;
    if (source.size() >= std::numeric_limits<uint32_t>::max()) {
      Fail("The text is too long.", 0);
      return;
    }
    buffer.assign(source.data(), source.size());
    ReplaceUnpairedSurrogates(buffer);
    // RapidJSON's UTF-8 check takes up to three bytes past a sequence cut
    // short by the end of the text: keep those reads inside the buffer.
    buffer.append(4, '\0');
    // Record-shaped text has a token every 6 to 10 bytes.
    tokens.reserve(source.size() / 6 + 16);
    // Whitespace-only text has no tokens; it is not an error.
    size_t firstNonWhite = source.find_first_not_of(" \t\n\r");
    if (firstNonWhite == std::string_view::npos) return;

    rapidjson::InsituStringStream stream(buffer.data());
    Handler handler{*this, stream};
    rapidjson::Reader reader;
    rapidjson::ParseResult result = IsUtf8(source) ? reader.Parse<kParseFlags>(stream, handler)
                                                   : reader.Parse<kCheckedParseFlags>(stream, handler);
    if (result.IsError()) {
      if (!limitMessage.empty()) Fail(limitMessage, limitOffset);
      else Fail(rapidjson::GetParseError_En(result.Code()), result.Offset());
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

};


namespace {



enum class Container : uint8_t { Object, Array };

// What the fast path expects next.
enum class Expect : uint8_t { Root, RootDone, Value, ValueOrEnd, KeyOrEnd, CommaOrEnd };

}  // namespace

struct JsonTokenReader::Impl {
  std::string_view source;

  // Fast path.
  size_t pos = 0;
  size_t handedOut = 0;  // tokens handed out so far
  Expect expect = Expect::Root;
  int open = 0;          // containers open after the current token
  Container stack[kMaxDepth];
  std::string scratch;   // unescaped strings
  std::string_view number;
  size_t currentEnd = 0;

  // Exact path, once it has taken over.
  std::unique_ptr<ExactTokens> exact;
  const Token* exactCurrent = nullptr;

  bool hasCurrent = false;
  bool atEnd = false;

  // Line and position counted forward on demand.
  mutable size_t cursorOffset = 0;
  mutable int cursorLine = 1;
  mutable int cursorPosition = 0;

  size_t SkipWhite(size_t i) const {
    while (i < source.size() && IsWhite(source[i])) ++i;
    return i;
  }

  // Before the first token: the start; after the last: the end of the text.
  void AdvanceToCurrent() const {
    if (hasCurrent) Advance(exactCurrent ? exact->EndOf(*exactCurrent) : currentEnd);
    else if (atEnd) Advance(source.size());
  }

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

  bool ScanString(size_t i, std::string_view& out, size_t& end) {
    return scan::ScanString(source.data(), source.size(), i, scratch, out, end);
  }

  bool ScanNumber(size_t i, size_t& end, bool& isFloat) const {
    return scan::ScanNumber(source.data(), source.size(), i, end, isFloat);
  }

  bool Literal(size_t i, const char* word, size_t length) const {
    return source.size() - i >= length && std::memcmp(source.data() + i, word, length) == 0;
  }
};

namespace {
thread_local bool exactPathOnThisThread = false;
}  // namespace

bool JsonTokenReader::ExactPathOnThisThread() { return exactPathOnThisThread; }
JsonTokenReader::ExactPathScope::ExactPathScope() : previous_(exactPathOnThisThread) { exactPathOnThisThread = true; }
JsonTokenReader::ExactPathScope::~ExactPathScope() { exactPathOnThisThread = previous_; }

JsonTokenReader::JsonTokenReader(std::string_view text, Path path) : impl_(std::make_unique<Impl>()) {
  impl_->source = text;
  if (path == Path::Exact || exactPathOnThisThread) {
    impl_->exact = std::make_unique<ExactTokens>();
    impl_->exact->source = text;
  }
}

JsonTokenReader::~JsonTokenReader() = default;

bool JsonTokenReader::OnExactPath() const { return impl_->exact != nullptr; }

bool JsonTokenReader::Read() {
  Impl& m = *impl_;
  if (m.exact) return ReadExact();
  std::string_view text = m.source;
  const char* s = text.data();
  const size_t size = text.size();

  // Hands the rest to the exact path, which passes over what was handed out.
  auto takeOver = [&]() {
    m.exact = std::make_unique<ExactTokens>();
    m.exact->source = text;
    m.exact->Parse();
    m.exact->next = m.handedOut;
    m.exact->pendingDepth = m.open;
    return ReadExact();
  };
  auto scalarDone = [&](JsonTokenKind kind, size_t end) {
    kind_ = kind;
    depth_ = m.open;
    m.currentEnd = end;
    m.pos = end;
    m.expect = m.open == 0 ? Expect::RootDone : Expect::CommaOrEnd;
    m.hasCurrent = true;
    ++m.handedOut;
    return true;
  };

  // Bytes outside ASCII are only accepted inside strings, where they are
  // checked as UTF-8.
  if (size >= std::numeric_limits<uint32_t>::max()) return takeOver();

  size_t i = m.SkipWhite(m.pos);
  bool wantKey = false;
  switch (m.expect) {
    case Expect::Root:
    case Expect::RootDone:
      if (i == size) {
        kind_ = JsonTokenKind::None;
        m.hasCurrent = false;
        m.atEnd = true;
        return false;
      }
      if (m.expect == Expect::RootDone) return takeOver();
      break;
    case Expect::Value:
      break;
    case Expect::ValueOrEnd:
      if (i < size && s[i] == ']') {
        --m.open;
        return scalarDone(JsonTokenKind::EndArray, i + 1);
      }
      break;
    case Expect::KeyOrEnd:
      if (i < size && s[i] == '}') {
        --m.open;
        return scalarDone(JsonTokenKind::EndObject, i + 1);
      }
      wantKey = true;
      break;
    case Expect::CommaOrEnd: {
      if (i >= size) return takeOver();
      Container top = m.stack[m.open - 1];
      char c = s[i];
      if (c == ',') {
        i = m.SkipWhite(i + 1);
        wantKey = top == Container::Object;
        break;
      }
      if ((c == '}' && top == Container::Object) || (c == ']' && top == Container::Array)) {
        --m.open;
        return scalarDone(top == Container::Object ? JsonTokenKind::EndObject : JsonTokenKind::EndArray, i + 1);
      }
      return takeOver();
    }
  }
  if (i >= size) return takeOver();

  if (wantKey) {
    size_t end;
    if (s[i] != '"' || !m.ScanString(i, view_, end)) return takeOver();
    size_t colon = m.SkipWhite(end);
    if (colon >= size || s[colon] != ':') return takeOver();
    stringReady_ = false;
    kind_ = JsonTokenKind::PropertyName;
    depth_ = m.open;
    m.currentEnd = end;
    m.pos = colon + 1;
    m.expect = Expect::Value;
    m.hasCurrent = true;
    ++m.handedOut;
    return true;
  }

  switch (s[i]) {
    case '{':
    case '[': {
      if (m.open >= kMaxDepth) return takeOver();
      bool object = s[i] == '{';
      kind_ = object ? JsonTokenKind::StartObject : JsonTokenKind::StartArray;
      depth_ = m.open;
      m.stack[m.open++] = object ? Container::Object : Container::Array;
      m.currentEnd = i + 1;
      m.pos = i + 1;
      m.expect = object ? Expect::KeyOrEnd : Expect::ValueOrEnd;
      m.hasCurrent = true;
      ++m.handedOut;
      return true;
    }
    case '"': {
      size_t end;
      if (!m.ScanString(i, view_, end)) return takeOver();
      stringReady_ = false;
      return scalarDone(JsonTokenKind::String, end);
    }
    case 't':
      if (!m.Literal(i, "true", 4)) return takeOver();
      boolean_ = true;
      return scalarDone(JsonTokenKind::Boolean, i + 4);
    case 'f':
      if (!m.Literal(i, "false", 5)) return takeOver();
      boolean_ = false;
      return scalarDone(JsonTokenKind::Boolean, i + 5);
    case 'n':
      if (!m.Literal(i, "null", 4)) return takeOver();
      return scalarDone(JsonTokenKind::Null, i + 4);
    default: {
      if (s[i] != '-' && !IsDigit(s[i])) return takeOver();
      size_t end;
      bool isFloat;
      if (!m.ScanNumber(i, end, isFloat)) return takeOver();
      m.number = std::string_view(s + i, end - i);
      rawNumberReady_ = false;
      if (isFloat) float_ = ParseFloat(s + i, s + end);
      else integerOverflow_ = !ParseInteger(s + i, end - i, integer_);
      return scalarDone(isFloat ? JsonTokenKind::Float : JsonTokenKind::Integer, end);
    }
  }
}

bool JsonTokenReader::ReadExact() {
  Impl& m = *impl_;
  ExactTokens& x = *m.exact;
  if (!x.parsed) x.Parse();
  if (x.next < x.tokens.size()) {
    const Token& t = x.tokens[x.next++];
    m.exactCurrent = &t;
    m.hasCurrent = true;
    kind_ = t.kind;
    depth_ = x.pendingDepth;
    const char* text = x.buffer.data() + t.begin;
    switch (t.kind) {
      case JsonTokenKind::StartObject:
      case JsonTokenKind::StartArray:
        x.pendingDepth = depth_ + 1;
        break;
      case JsonTokenKind::EndObject:
      case JsonTokenKind::EndArray:
        depth_ = --x.pendingDepth;
        break;
      case JsonTokenKind::PropertyName:
      case JsonTokenKind::String:
        view_ = std::string_view(text, t.length);
        stringReady_ = false;
        break;
      case JsonTokenKind::Integer:
        m.number = std::string_view(text, t.length);
        rawNumberReady_ = false;
        integerOverflow_ = !ParseInteger(text, t.length, integer_);
        break;
      case JsonTokenKind::Float:
        m.number = std::string_view(text, t.length);
        rawNumberReady_ = false;
        float_ = ParseFloat(text, text + t.length);
        break;
      case JsonTokenKind::Boolean:
        boolean_ = t.value;
        break;
      default:
        break;
    }
    return true;
  }
  kind_ = JsonTokenKind::None;
  m.exactCurrent = nullptr;
  m.hasCurrent = false;
  if (x.failed) {
    // The error is raised once the tokens before it are used up.
    m.Advance(x.errorOffset);
    // The position of an error is the column of the character at fault.
    throw JsonReaderException(x.errorMessage, m.cursorLine, m.cursorPosition + 1);
  }
  m.atEnd = true;
  return false;
}

void JsonTokenReader::FillRawNumber() const {
  if (impl_->hasCurrent && (kind_ == JsonTokenKind::Integer || kind_ == JsonTokenKind::Float))
    rawNumber_.assign(impl_->number);
  else
    rawNumber_.clear();
  rawNumberReady_ = true;
}

int JsonTokenReader::LineNumber() const {
  impl_->AdvanceToCurrent();
  return impl_->cursorLine;
}

int JsonTokenReader::LinePosition() const {
  impl_->AdvanceToCurrent();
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
