#pragma once
// The record text writer: the compact form written through each class's
// write table into a buffer of its own, straight with pointers (no check
// per byte). Every value is written with a comma before it, and the comma
// before a container's first value becomes its opening brace or bracket when
// the container is closed, so no count of values written is kept.
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/records/RecordWriteTable.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/records/SerializableDataValue.h"
#include "foundation/world/GameDataClassHierarchy.h"

namespace Kestrix::BaseGame {

class SerializableDataLibrary;

// Hidden: its calls to itself bind inside the library and inline.
class [[gnu::visibility("hidden")]] RecordTextWriter {
 public:
  explicit RecordTextWriter(const SerializableDataLibrary& library) : library_(library) {}
  RecordTextWriter(const RecordTextWriter&) = delete;
  RecordTextWriter& operator=(const RecordTextWriter&) = delete;

  // One record as a whole text; declared is null for the auto form.
  std::string Write(const GameDataClassHierarchy* declared, const SerializableDataBase& record);

 private:
  using Member = RecordWriteTable::Member;

  void WriteRecord(const GameDataClassHierarchy* declared, const SerializableDataBase& record);
  void WriteMember(const Member& member, const SerializableDataBase& record);
  void WriteValue(const Member& member, const SerializableDataValueView& value);
  void WriteString(std::string_view text);
  void WriteInteger(int64_t value);
  // Ends the container opened at the given place (where its first comma went).
  void Close(size_t open, char first, char last);

  // Room for n more bytes at at_.
  [[gnu::always_inline]] void Room(size_t n) {
    if (static_cast<size_t>(end_ - at_) < n) Flush();
  }
  void Flush();
  [[gnu::always_inline]] void Put(char c) { *at_++ = c; }
  [[gnu::always_inline]] void Put(std::string_view text) {
    if (text.size() > kBuffer / 2) return PutLong(text);
    Room(text.size());
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  // Bytes that may not fit the buffer, straight into the text.
  void PutLong(std::string_view text);
  size_t Place() const { return flushed_ + static_cast<size_t>(at_ - buffer_); }

  static constexpr size_t kBuffer = 16384;
  const SerializableDataLibrary& library_;
  // Text already moved out of buffer_, and its length.
  std::string text_;
  size_t flushed_ = 0;
  char* at_ = buffer_;
  char* end_ = buffer_ + kBuffer;
  std::string digits_;  // an integer map key's text
  int depth_ = 0;
  char buffer_[kBuffer];
};

}  // namespace Kestrix::BaseGame
