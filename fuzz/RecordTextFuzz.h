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

template <class Record>
int FuzzRecordText(const uint8_t* data, size_t size) {
  Prepare();
  auto record = ReadRecordText(std::string(Text(data, size)), typeid(Record));
  if (!record) return 0;
  CheckWritingSettles(WriteRecordText(*record), [](const std::string& written) {
    auto again = ReadRecordText(written, typeid(Record));
    if (!again) Fail("written text does not read back", written);
    return WriteRecordText(*again);
  });
  return 0;
}

}  // namespace lnf_fuzz
