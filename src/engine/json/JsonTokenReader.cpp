#include "engine/json/JsonTokenReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/text/Utf.h"

namespace engine::json {

namespace {

// Containers deeper than this are refused. RapidJSON's recursive parser (the
// fast one) and the readers above recurse per level, so this bounds the stack.
constexpr int kMaxDepth = 256;

constexpr unsigned kParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
// Text that is not all well-formed UTF-8 is parsed with RapidJSON's own
// check, which places the error.
constexpr unsigned kCheckedParseFlags = kParseFlags | rapidjson::kParseValidateEncodingFlag;

// Whether the text is well-formed UTF-8 (surrogates and overlong forms not).
bool IsUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    // Eight ASCII bytes at a time.
    if (i + 8 <= size) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
    else return false;
    if (size - i < n) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += n;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape at text[i] (the backslash), or -1.
int32_t EscapedUnit(const char* text, size_t size, size_t i) {
  if (i + 6 > size || text[i] != '\\' || text[i + 1] != 'u') return -1;
  int32_t unit = 0;
  for (size_t k = 2; k < 6; ++k) {
    int d = HexDigit(text[i + k]);
    if (d < 0) return -1;
    unit = unit * 16 + d;
  }
  return unit;
}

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

// Too small gives zero, too large infinity, as strtod does.
double ParseFloat(const char* begin, const char* end) {
  double value = 0;
  auto r = std::from_chars(begin, end, value);
  if (r.ec == std::errc::result_out_of_range) {
    std::string_view text(begin, static_cast<size_t>(end - begin));
    size_t e = text.find_first_of("eE");
    bool tiny = e != std::string_view::npos && text[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (text[0] == '-') value = -value;
  }
  return value;
}

// The digits of a JSON integer (the parser has checked the form); false
// when they do not fit in 64 bits, with value 0.
bool ParseInteger(const char* text, size_t length, int64_t& value) {
  bool negative = text[0] == '-';
  size_t i = negative ? 1 : 0;
  if (length - i <= 18) {
    // Up to 18 digits always fit.
    uint64_t v = 0;
    for (; i < length; ++i) v = v * 10 + static_cast<uint64_t>(text[i] - '0');
    value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
  }
  auto r = std::from_chars(text, text + length, value);
  if (r.ec == std::errc()) return true;
  value = 0;
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Bit 7 of each byte of the result is set where the byte of word is zero
// (the lowest set one is exact; higher ones may be false alarms).
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;
uint64_t ZeroBytes(uint64_t word) { return (word - kOnes) & ~word & kHighs; }

// Offset of the first quotation mark, backslash or control character at or
// after i, or size. Bit 7 of high is set when a byte on the way is not ASCII.
size_t FindStringStop(const char* s, size_t i, size_t size, uint64_t& high) {
#ifdef __SSE2__
  // Sixteen bytes at a time: a byte stops the run when it is '"', '\\' or
  // at most 0x1F.
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i control = _mm_set1_epi8(0x1F);
  while (i + 16 <= size) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                 _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));
    unsigned stopMask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    unsigned highMask = static_cast<unsigned>(_mm_movemask_epi8(v));
    if (stopMask) {
      unsigned at = static_cast<unsigned>(__builtin_ctz(stopMask));
      // Only the bytes before the stop count.
      if (highMask & ((1u << at) - 1)) high |= 0x80;
      return i + at;
    }
    if (highMask) high |= 0x80;
    i += 16;
  }
#endif
  while (i + 8 <= size) {
    uint64_t word;
    std::memcpy(&word, s + i, 8);
    uint64_t stops = ZeroBytes(word ^ (kOnes * '"')) | ZeroBytes(word ^ (kOnes * '\\')) |
                     ((word - kOnes * 0x20) & ~word & kHighs);
    if (stops) {
      size_t at = static_cast<size_t>(__builtin_ctzll(stops) / 8);
      // Only the bytes before the stop count.
      if (at) high |= word & (kHighs >> (8 * (8 - at)));
      return i + at;
    }
    high |= word & kHighs;
    i += 8;
  }
  while (i < size) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\' || c < 0x20) return i;
    high |= c & 0x80;
    ++i;
  }
  return size;
}

// Numbers whose digits could make RapidJSON's own number check refuse them
// ("Number too big") go the exact way.
constexpr size_t kMaxFastIntegerDigits = 300;
constexpr int kMaxFastExponent = 300;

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

  // The string whose opening quote is at i: its text in out, the offset just
  // past the closing quote in end. False for anything the fast path leaves to
  // the exact one.
  bool ScanString(size_t i, std::string_view& out, size_t& end) {
    const char* s = source.data();
    const size_t size = source.size();
    size_t begin = i + 1;
    uint64_t high = 0;
    size_t stop = FindStringStop(s, begin, size, high);
    if (stop >= size) return false;
    if (s[stop] == '"') {
      // Text that is not all UTF-8 is the exact path's to place.
      if (high && !IsUtf8(source.substr(begin, stop - begin))) return false;
      out = std::string_view(s + begin, stop - begin);
      end = stop + 1;
      return true;
    }
    if (s[stop] != '\\') return false;
    scratch.assign(s + begin, stop - begin);
    size_t k = stop;
    while (true) {
      if (k >= size) return false;
      char c = s[k];
      if (c == '"') break;
      if (c != '\\') {
        size_t next = FindStringStop(s, k, size, high);
        if (next >= size) return false;
        if (next == k) return false;  // a control character
        scratch.append(s + k, next - k);
        k = next;
        continue;
      }
      if (k + 1 >= size) return false;
      switch (s[k + 1]) {
        case '"': scratch.push_back('"'); break;
        case '\\': scratch.push_back('\\'); break;
        case '/': scratch.push_back('/'); break;
        case 'b': scratch.push_back('\b'); break;
        case 'f': scratch.push_back('\f'); break;
        case 'n': scratch.push_back('\n'); break;
        case 'r': scratch.push_back('\r'); break;
        case 't': scratch.push_back('\t'); break;
        case 'u': {
          int32_t unit = EscapedUnit(s, size, k);
          if (unit < 0) return false;
          uint32_t cp = static_cast<uint32_t>(unit);
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            int32_t low = EscapedUnit(s, size, k + 6);
            if (low >= 0xDC00 && low <= 0xDFFF) {
              cp = 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
              k += 6;
            } else {
              cp = 0xFFFD;  // as the exact path reads an unpaired surrogate
            }
          } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            cp = 0xFFFD;
          }
          text::AppendUtf8(scratch, cp);
          k += 6;
          continue;
        }
        default: return false;
      }
      k += 2;
    }
    if (high && !IsUtf8(source.substr(begin, k - begin))) return false;
    out = scratch;
    end = k + 1;
    return true;
  }

  // A number starting at i, checked against JSON's form; end just past it.
  bool ScanNumber(size_t i, size_t& end, bool& isFloat) const {
    const char* s = source.data();
    const size_t size = source.size();
    size_t k = i;
    if (s[k] == '-') ++k;
    if (k >= size) return false;
    if (s[k] == '0') {
      ++k;
    } else if (s[k] >= '1' && s[k] <= '9') {
      size_t first = k;
      while (k < size && IsDigit(s[k])) ++k;
      if (k - first > kMaxFastIntegerDigits) return false;
    } else {
      return false;
    }
    isFloat = false;
    if (k < size && s[k] == '.') {
      ++k;
      if (k >= size || !IsDigit(s[k])) return false;
      while (k < size && IsDigit(s[k])) ++k;
      isFloat = true;
    }
    if (k < size && (s[k] == 'e' || s[k] == 'E')) {
      ++k;
      bool minus = false;
      if (k < size && (s[k] == '+' || s[k] == '-')) minus = s[k++] == '-';
      if (k >= size || !IsDigit(s[k])) return false;
      int exponent = 0;
      while (k < size && IsDigit(s[k])) {
        if (exponent <= kMaxFastExponent) exponent = exponent * 10 + (s[k] - '0');
        ++k;
      }
      if (!minus && exponent > kMaxFastExponent) return false;
      isFloat = true;
    }
    end = k;
    return true;
  }

  bool Literal(size_t i, const char* word, size_t length) const {
    return source.size() - i >= length && std::memcmp(source.data() + i, word, length) == 0;
  }
};

namespace {
thread_local bool exactPathOnThisThread = false;
}  // namespace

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
