#pragma once
// The record text reader as the client and the server use it: any text
// reads as a record, as none, or fails with an error (never anything
// else), and a record read writes back to text that reads as a record,
// the written form settling after the second writing.
#include <exception>
#include <memory>
#include <string>
#include <typeindex>

#include "FuzzSupport.h"
#include "engine/json/JsonTokenReader.h"
#include "foundation/records/JsonSerializeOptions.h"
#include "foundation/records/SerializableDataException.h"
#include "foundation/records/SerializableDataLibrary.h"

namespace lnf_fuzz {

// Replies and requests are both read leniently (unknown classes and
// enumeration names read as none), as the client SDK and the server do.
inline const Kestrix::BaseGame::JsonSerializeOptions& Lenient() {
  static const Kestrix::BaseGame::JsonSerializeOptions options = [] {
    Kestrix::BaseGame::JsonSerializeOptions o;
    o.ignoreMissedClass = true;
    o.ignoreUndefinedEnumType = true;
    return o;
  }();
  return options;
}

// Reads text as a record of the declared class; null for none, and for
// text the reader refuses with its own errors.
inline std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> ReadRecordText(const std::string& text,
                                                                              std::type_index declared) {
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> record;
  try {
    Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeFromJsonString(text, declared, record,
                                                                                    &Lenient());
  } catch (const Kestrix::BaseGame::SerializableDataException&) {
    return nullptr;
  } catch (const engine::json::JsonReaderException&) {
    return nullptr;
  }
  return record;
}

inline std::string WriteRecordText(const Kestrix::BaseGame::SerializableDataBase& record) {
  Kestrix::BaseGame::Nullable<std::string> text;
  if (!Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeToJsonString(&record, text, &Lenient()) ||
      !text)
    Fail("a record read could not be written");
  return *text;
}

// What one reading gives, as text: the record written back, none, or the
// error with its line and position.
inline std::string ReadingOutcome(const std::string& text, std::type_index declared) {
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> record;
  try {
    Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeFromJsonString(text, declared, record,
                                                                                    &Lenient());
  } catch (const std::exception& e) {
    return std::string("error ") + e.what();
  }
  if (!record) return "none";
  Kestrix::BaseGame::Nullable<std::string> written;
  Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeToJsonStringAuto(record.get(), written);
  return "record " + written.value_or("");
}

template <class Record>
int FuzzRecordText(const uint8_t* data, size_t size) {
  Prepare();
  const std::string text(Text(data, size));
  // The one-pass fast path and the token reader read every text alike.
  std::string fast = ReadingOutcome(text, typeid(Record));
  std::string tokens;
  {
    Kestrix::BaseGame::SerializableDataLibrary::TokenReaderScope scope;
    tokens = ReadingOutcome(text, typeid(Record));
  }
  if (fast != tokens) Fail("the fast path and the token reader read the text differently", fast + "\n" + tokens);
  auto record = ReadRecordText(text, typeid(Record));
  if (!record) return 0;
  CheckWritingSettles(WriteRecordText(*record), [](const std::string& written) {
    auto again = ReadRecordText(written, typeid(Record));
    if (!again) Fail("written text does not read back", written);
    return WriteRecordText(*again);
  });
  return 0;
}

}  // namespace lnf_fuzz
