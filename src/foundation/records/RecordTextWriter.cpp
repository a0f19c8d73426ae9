/*
 * Writes a record and the records nested in it as JSON text, calling itself through WriteRecord,
 * WriteMember and WriteValue. Output collects in a fixed buffer that Flush moves to text_, while
 * long strings go to text_ directly. Positions taken with Place count from the start of the whole
 * text, so they stay valid across a flush as long as flushed_ equals the size of text_. Objects
 * and lists are written with a comma ahead of each value, and Close turns the first comma into the
 * opening bracket.
 */
#include "foundation/records/RecordTextWriter.h"

#include <charconv>

#include "engine/json/JsonTextWriter.h"
#include "foundation/records/SerializableDataLibrary.h"

namespace Kestrix::BaseGame {

namespace {

using Kind = SerializableDataElementKind;
using Shape = SerializableDataFieldCollectionType;

const char kTooDeep[] = "record nesting is deeper than 256 levels";

}  // namespace

// When nothing was flushed, the buffer alone is the result. Neither path rewinds at_ or flushed_,
// so a writer serves for one text.
std::string RecordTextWriter::Write(const GameDataClassHierarchy* declared, const SerializableDataBase& record) {
  WriteRecord(declared, record);
  if (text_.empty()) return std::string(buffer_, at_);
  text_.append(buffer_, at_);
  return std::move(text_);
}

void RecordTextWriter::Flush() {
  // Large texts grow fourfold at a time: far fewer pages copied than with
  // doubling.
  const size_t used = static_cast<size_t>(at_ - buffer_);
  if (text_.capacity() - text_.size() < used) text_.reserve(std::max(4 * text_.capacity(), 4 * kBuffer));
  text_.append(buffer_, used);
  flushed_ += used;
  at_ = buffer_;
  // Nothing asks Room for more than the buffer holds: longer strings and
  // bytes go straight into text_ (WriteString, PutLong).
}

// Finishes what began at position open. With nothing written since, it puts the empty pair;
// otherwise \",1,2\" becomes \"[1,2]\". Room comes first because it may flush, which decides where
// the byte at open lies: with flushed_ at 80, position 100 is buffer_[20], while position 60 is in
// text_.
void RecordTextWriter::Close(size_t open, char first, char last) {
  Room(2);
  if (Place() == open) {
    Put(first);
    Put(last);
    return;
  }
  // The comma before the first value, wherever it now lies.
  if (open >= flushed_)
    buffer_[open - flushed_] = first;
  else
    text_[open] = first;
  Put(last);
}

void RecordTextWriter::WriteRecord(const GameDataClassHierarchy* declared, const SerializableDataBase& record) {
  if (++depth_ > SerializableDataLibrary::MaxRecordDepth) throw SerializableDataException(kTooDeep);
  // Most records are of the class their place declares: no lookup then.
  const std::type_info& type = typeid(record);
  const GameDataClassHierarchy* runtime =
      declared && declared->IsRecord && type.name() == declared->WriteTable->TypeName()
          ? declared
          : library_.GetDataClassHierarchyByType(type);
  if (runtime && !runtime->IsRecord) runtime = nullptr;
  // A record whose class derives from the declared one, or that has no declared class, is written
  // by its own table with the named head. One whose class is unknown or unrelated is written by
  // the declared table with the plain head.
  const GameDataClassHierarchy* used = declared;
  bool named = false;
  if (runtime) {
    if (!declared || runtime->WriteTable->DerivesFrom(*declared)) {
      used = runtime;
      named = true;
    }
  } else if (!declared) {
    Put("{}");
    // Each normal return must undo the increment, or sibling records would count as nested.
    --depth_;
    return;
  }
  const size_t open = Place();
  const RecordWriteTable& table = *used->WriteTable;
  Put(named ? table.NamedHead() : table.Head());
  for (const Member& member : table) WriteMember(member, record);
  Close(open, '{', '}');
  --depth_;
}

void RecordTextWriter::WriteMember(const Member& member, const SerializableDataBase& record) {
  const SerializableDataMemberAccessor& access = *member.access;
  // A list or map that is none loses its key as well, whereas a Single member that is none is
  // written as null.
  if (member.shape != Shape::Single && access.IsNone(record)) return;
  if (member.keyLength) {
    // The whole key array is copied, whatever the key's length, so room is needed for all of it;
    // at_ moves by keyLength only and later output overwrites the rest.
    Room(sizeof member.key);
    std::memcpy(at_, member.key, sizeof member.key);
    at_ += member.keyLength;
  } else {
    Put(member.longKey);
  }
  switch (member.shape) {
    case Shape::Single:
      WriteValue(member, access.GetView(record));
      return;
    case Shape::Array: {
      const size_t open = Place();
      const size_t count = access.Count(record);
      for (size_t i = 0; i < count; ++i) {
        Room(1);
        Put(',');
        WriteValue(member, access.GetElementView(record, i));
      }
      Close(open, '[', ']');
      return;
    }
    case Shape::Hash: {
      const size_t open = Place();
      const size_t count = access.Count(record);
      for (size_t i = 0; i < count; ++i) {
        std::string_view key = access.GetKeyView(record, i, digits_);
        Room(1);
        Put(',');
        WriteString(key);
        Room(1);
        Put(':');
        WriteValue(member, access.GetElementView(record, i));
      }
      Close(open, '{', '}');
      return;
    }
    case Shape::None:
      return;
  }
}

void RecordTextWriter::WriteValue(const Member& member, const SerializableDataValueView& value) {
  if (value.IsNone()) return Put("null");
  switch (member.kind) {
    case Kind::Int:
    case Kind::Long:
    case Kind::Byte:
      return WriteInteger(value.integer);
    case Kind::Enum: {
      // An enumeration becomes a bare number under integerRule and a string otherwise: 3 without
      // enumInfo gives \"3\" in quotes. A value with no name of its own falls back to ToText.
      const int32_t v = static_cast<int32_t>(value.integer);
      if (member.integerRule) return WriteInteger(v);
      if (!member.enumInfo) return WriteString(std::to_string(v));
      if (const std::string* name = member.enumInfo->FindName(v)) return WriteString(*name);
      return WriteString(member.enumInfo->ToText(v));
    }
    case Kind::Bool:
      return value.boolean ? Put("true") : Put("false");
    case Kind::Float:
      Room(engine::json::kNumberValueRoom);
      at_ = engine::json::WriteFloatValue(at_, static_cast<float>(value.real));
      return;
    case Kind::Double:
      Room(engine::json::kNumberValueRoom);
      at_ = engine::json::WriteDoubleValue(at_, value.real);
      return;
    case Kind::String:
      return WriteString(value.text);
    case Kind::Object:
    case Kind::Record:
      if (!value.record) return Put("null");
      return WriteRecord(member.element, *value.record);
    case Kind::Unsupported:
      break;
  }
  Put("null");
}

// The buffer is flushed first to keep the output in order, and flushed_ then takes in the appended
// bytes so that Place stays right.
void RecordTextWriter::PutLong(std::string_view text) {
  Flush();
  text_.append(text);
  flushed_ = text_.size();
}

void RecordTextWriter::WriteString(std::string_view text) {
  // The choice rests on the room that escaping may need plus two quotes, not on the final length,
  // so one Room call covers both quotes and the text.
  const size_t room = engine::json::EscapedRoom(text.size()) + 2;
  if (room > kBuffer) {
    // Longer than the buffer: straight into the text.
    Flush();
    text_ += '"';
    engine::json::AppendEscaped(text_, text);
    text_ += '"';
    flushed_ = text_.size();
    return;
  }
  Room(room);
  Put('"');
  at_ = engine::json::WriteEscaped(at_, text);
  Put('"');
}

void RecordTextWriter::WriteInteger(int64_t value) {
  // The longest value, -9223372036854775808, has 20 characters, so the conversion always fits and
  // its error code needs no check.
  Room(24);
  at_ = std::to_chars(at_, at_ + 24, value).ptr;
}

}  // namespace Kestrix::BaseGame
