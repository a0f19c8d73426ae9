#pragma once
// Pull reader of JSON tokens, one at a time, with views into the text.
// Numbers keep the kind they were written in: Integer for digits only, Float
// for a fraction or exponent. A string that looks like a date is a String.
//
// Two paths give the same tokens. The fast one scans the text as it is read
// and accepts only what it is sure of: well-formed UTF-8 text of the usual
// shape. On anything else (malformed text above all) the exact path takes
// over at the same token: RapidJSON's reader tokenizes the whole text, the
// tokens already handed out are passed over, and its errors, texts and
// positions are the reader's.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::json {

enum class JsonTokenKind {
  None,
  StartObject,
  EndObject,
  StartArray,
  EndArray,
  PropertyName,
  Integer,
  Float,
  String,
  Boolean,
  Null,
};

// Name of a token kind as error texts show it ("StartObject", "Integer", ...).
const char* JsonTokenKindName(JsonTokenKind kind);

// Malformed text. line counts from 1; position is the column (from 1, in
// characters) of the character at fault, or just past the end of the text.
class JsonReaderException : public std::runtime_error {
 public:
  JsonReaderException(const std::string& message, int line, int position);
  int Line() const { return line_; }
  int Position() const { return position_; }

 private:
  int line_;
  int position_;
};

class JsonTokenReader {
 public:
  enum class Path { Fast, Exact };

  // The reader keeps a view: text must outlive it. Path::Exact uses the exact
  // path from the start (the differential tests compare the two).
  explicit JsonTokenReader(std::string_view text, Path path = Path::Fast);
  ~JsonTokenReader();
  JsonTokenReader(const JsonTokenReader&) = delete;
  JsonTokenReader& operator=(const JsonTokenReader&) = delete;

  // Advances to the next token; false at the end of the text (also for text
  // that is empty or only white space). Throws JsonReaderException on
  // malformed text once the tokens before the fault are read, and on
  // containers nested deeper than 256.
  bool Read();

  JsonTokenKind Kind() const { return kind_; }
  // PropertyName and String: the unescaped UTF-8 text. The view lasts until
  // the next Read.
  std::string_view StringView() const { return view_; }
  const std::string& StringValue() const {
    if (!stringReady_) {
      string_.assign(view_);
      stringReady_ = true;
    }
    return string_;
  }
  // Integer: the value; IntegerOverflow() is true when the digits do not
  // fit in 64 bits (IntegerValue is then 0 and RawNumber holds the digits).
  int64_t IntegerValue() const { return integer_; }
  bool IntegerOverflow() const { return integerOverflow_; }
  // Float: the value as a double.
  double FloatValue() const { return float_; }
  // Integer and Float: the number's text as written.
  const std::string& RawNumber() const {
    if (!rawNumberReady_) FillRawNumber();
    return rawNumber_;
  }
  bool BooleanValue() const { return boolean_; }

  // Nesting depth of the current token (0 at the top level).
  int Depth() const { return depth_; }
  // Line (from 1) and position in that line of the current token's end:
  // the characters from the line start up to and including its last one.
  int LineNumber() const;
  int LinePosition() const;

  // With the current token starting an object or array, reads to its
  // matching end; with a scalar, does nothing.
  void SkipValue();

  // Whether the exact path has taken over (tests use it to see that valid
  // text stays on the fast one).
  bool OnExactPath() const;

  // While one lives, readers made on this thread take the exact path from
  // the start, so whole readers above this one (records, trees) can be
  // compared path against path.
  static bool ExactPathOnThisThread();
  class ExactPathScope {
   public:
    ExactPathScope();
    ~ExactPathScope();
    ExactPathScope(const ExactPathScope&) = delete;
    ExactPathScope& operator=(const ExactPathScope&) = delete;

   private:
    bool previous_;
  };

 private:
  void FillRawNumber() const;
  bool ReadExact();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  // The current token, kept here so that the accessors inline.
  JsonTokenKind kind_ = JsonTokenKind::None;
  int depth_ = 0;
  bool integerOverflow_ = false;
  bool boolean_ = false;
  int64_t integer_ = 0;
  double float_ = 0;
  std::string_view view_;
  // Copied from the view only when asked for.
  mutable std::string string_;
  mutable bool stringReady_ = true;
  // Copied from the text only when asked for.
  mutable std::string rawNumber_;
  mutable bool rawNumberReady_ = true;
};

}  // namespace engine::json
