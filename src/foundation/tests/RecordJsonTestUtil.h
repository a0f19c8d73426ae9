#pragma once
// Round trips of protocol records through the record text form: a record built in
// C++ must write exactly the expected text, and that text must read back into a
// record that writes it again. The auto form puts the wire class name first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/records/SerializableDataLibrary.h"

namespace protocol_test {

struct RoundTripCase {
  const char* name;
  std::type_index type;
  std::function<std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>()> build;
  std::string json;
};

inline std::string WriteAuto(const Kestrix::BaseGame::SerializableDataLibrary& lib,
                             const std::shared_ptr<const Kestrix::BaseGame::SerializableDataBase>& record) {
  Kestrix::BaseGame::Nullable<std::string> text;
  EXPECT_TRUE(lib.SerializeToJsonStringAuto(record, text));
  return text.value_or("<none>");
}

inline std::string WritePlain(const Kestrix::BaseGame::SerializableDataLibrary& lib,
                              const std::shared_ptr<const Kestrix::BaseGame::SerializableDataBase>& record) {
  Kestrix::BaseGame::Nullable<std::string> text;
  EXPECT_TRUE(lib.SerializeToJsonString(record, text));
  return text.value_or("<none>");
}

inline void RunRoundTrips(const std::vector<RoundTripCase>& cases) {
  auto lib = Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
  for (const auto& c : cases) {
    EXPECT_EQ(WriteAuto(*lib, c.build()), c.json) << c.name;
    std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> read;
    lib->SerializeFromJsonString(c.json, c.type, read);
    ASSERT_NE(read, nullptr) << c.name;
    const Kestrix::BaseGame::SerializableDataBase& readRecord = *read;
    EXPECT_EQ(std::type_index(typeid(readRecord)), c.type) << c.name;
    EXPECT_EQ(WriteAuto(*lib, read), c.json) << c.name;
  }
}

template <class T>
std::shared_ptr<T> Read(const std::string& json, const Kestrix::BaseGame::JsonSerializeOptions* options = nullptr) {
  auto lib = Kestrix::BaseGame::SerializableDataLibrary::Instance();
  if (!lib) lib = Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
  return lib->SerializeFromJsonString<T>(json, options);
}

}  // namespace protocol_test
