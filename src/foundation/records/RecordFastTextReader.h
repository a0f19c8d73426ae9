#pragma once
// The record reader's fast path: one pass over the text that builds the
// records as it goes, with no token in between (keys looked up in each
// class's key table as views of the text, numbers converted only for the
// members that take them, strings copied only into the members that keep
// them). It accepts only valid text that reads without any error; on
// anything else it gives up, and the caller reads the same text again with
// the token reader, whose errors, texts and positions are the reader's.
#include <memory>
#include <string>
#include <string_view>

#include "foundation/records/JsonSerializeOptions.h"
#include "foundation/records/RecordReadTable.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/records/SerializableDataValue.h"
#include "foundation/world/GameDataClassHierarchy.h"

namespace Kestrix::BaseGame {

class SerializableDataLibrary;

// Hidden: its calls to itself bind inside the library and inline.
class [[gnu::visibility("hidden")]] RecordFastTextReader {
 public:
  RecordFastTextReader(const SerializableDataLibrary& library, const JsonSerializeOptions& options,
                       std::string_view text);

  // True with the record read (none included) when the whole text was read;
  // false when the text is left to the token reader.
  bool TryRead(const GameDataClassHierarchy& declared, std::shared_ptr<SerializableDataBase>& record);

 private:
  struct Refused {};
  [[noreturn]] static void Refuse() { throw Refused{}; }

  // The next character that is not white space, or -1 at the end.
  [[gnu::always_inline]] int Peek() {
    size_t i = pos_;
    // Written text has no white space between tokens: one test for that.
    if (i < size_ && static_cast<unsigned char>(s_[i]) > ' ') return static_cast<unsigned char>(s_[i]);
    while (i < size_ && IsWhite(s_[i])) ++i;
    pos_ = i;
    return i < size_ ? static_cast<unsigned char>(s_[i]) : -1;
  }
  static bool IsWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
  // The string at pos_ (a view of the text, or of scratch_ when it has escapes).
  std::string_view String();
  std::string_view EscapedString();
  // Whether the text at pos_ is the member's quoted key.
  bool IsKey(const RecordReadTable::Member& member) const;
  void Literal(const char* word, size_t length);
  // A number's text; isFloat for a fraction or an exponent.
  std::string_view Number(bool& isFloat);
  // A number read as an integer: its value when it is one that fits 64 bits.
  enum class Digits { Integer, Overflow, Fraction };
  Digits Integer(int64_t& value);
  // Past the first 7 digits, or what is not a plain integer; i after the sign.
  Digits LongInteger(size_t i, bool negative, int64_t& value);
  void SkipValue();
  void Open();
  void Close() { --depth_; }

  std::shared_ptr<SerializableDataBase> ReadRecord(const GameDataClassHierarchy& declared);
  const GameDataClassHierarchy* NamedClass(std::string_view name);
  bool Derives(const GameDataClassHierarchy& named, const GameDataClassHierarchy& declared);
  void ReadMember(const RecordReadTable::Member& member, SerializableDataBase& record);
  // A Single member of a plain type, stored straight into the record.
  void ReadDirect(const RecordReadTable::Member& member, SerializableDataBase& record);
  // A list's or map's opening, the member made empty: false when it is null
  // (the member made none) or has no element.
  bool OpenCollection(const RecordReadTable::Member& member, SerializableDataBase& record, char open, char close);
  SerializableDataValueView ReadValue(const RecordReadTable::Member& member,
                                      std::shared_ptr<SerializableDataBase>& held);
  SerializableDataValueView ReadEnum(const RecordReadTable::Member& member);

  const SerializableDataLibrary& library_;
  const JsonSerializeOptions& options_;
  const char* s_;
  size_t size_;
  size_t pos_ = 0;
  int depth_ = 0;
  std::string scratch_;  // strings with escapes, unescaped
  // The last class named by "s_t" (batches name one class again and again).
  std::string_view lastName_;
  const GameDataClassHierarchy* lastNamed_ = nullptr;
  const GameDataClassHierarchy* lastDeclared_ = nullptr;
  bool lastDerives_ = false;
};

}  // namespace Kestrix::BaseGame
