// The record tree reader (local saves) with every class of the game
// registered: the text is parsed as a tree and read with the root record
// class declared, so "s_t" may name any class. Whatever reads writes back
// (with its class named) to a tree that reads as a record writing the same.
#include <exception>

#include "FuzzSupport.h"
#include "engine/json/JsonTokenReader.h"
#include "engine/json/JsonValue.h"
#include "foundation/records/SerializableDataException.h"
#include "foundation/records/SerializableDataLibrary.h"

using engine::json::JsonValue;
using Kestrix::BaseGame::SerializableDataBase;
using Kestrix::BaseGame::SerializableDataLibrary;

namespace {

// Null for none and for a tree the reader refuses with an error of its own
// (a plain value that does not convert is an std::exception of the reader).
std::shared_ptr<SerializableDataBase> ReadTree(const JsonValue& tree) {
  std::shared_ptr<SerializableDataBase> record;
  try {
    SerializableDataLibrary::Instance()->SerializeFromJsonObject(&tree, SerializableDataLibrary::BaseDataType, record);
  } catch (const std::exception&) {
    return nullptr;
  }
  return record;
}

std::string WriteTree(const SerializableDataBase& record) {
  Kestrix::BaseGame::Nullable<JsonValue> tree;
  SerializableDataLibrary::Instance()->SerializeToJsonObjectAuto(&record, tree);
  if (!tree) lnf_fuzz::Fail("a record read gives no tree");
  return tree->ToString(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lnf_fuzz::Prepare();
  JsonValue tree;
  try {
    tree = JsonValue::Parse(lnf_fuzz::Text(data, size));
  } catch (const engine::json::JsonReaderException&) {
    return 0;
  }
  if (!tree.IsObject()) return 0;
  auto record = ReadTree(tree);
  if (!record) return 0;
  lnf_fuzz::CheckWritingSettles(WriteTree(*record), [](const std::string& written) {
    auto again = ReadTree(JsonValue::Parse(written));
    if (!again) lnf_fuzz::Fail("written tree does not read back", written);
    return WriteTree(*again);
  });
  return 0;
}
