#pragma once
// Temporary data folders for the resource tests: persistent, cache and
// read-only folders under one fresh temporary folder, set for the test's length.
#include <filesystem>
#include <string>

#include "engine/io/DataFolders.h"
#include "engine/io/SaveWriter.h"
#include "engine/io/File.h"
#include "engine/tests/TestSupport.h"

namespace ResourcesTest {

class DataFolderFixture {
 public:
  DataFolderFixture() {
    std::filesystem::create_directories(persistent());
    std::filesystem::create_directories(cache());
    std::filesystem::create_directories(readOnly());
    engine::DataFolders::SetPersistent(persistent());
    engine::DataFolders::SetTemporaryCache(cache());
    engine::DataFolders::SetReadOnlyData(readOnly());
  }
  ~DataFolderFixture() {
    // What the save writer still holds lands before the folders go.
    engine::SaveWriter::Shared().Flush();
    engine::DataFolders::SetPersistent({});
    engine::DataFolders::SetTemporaryCache({});
    engine::DataFolders::SetReadOnlyData({});
  }
  std::filesystem::path root() const { return temp.path(); }
  std::filesystem::path persistent() const { return temp.path() / "persistent"; }
  std::filesystem::path cache() const { return temp.path() / "cache"; }
  std::filesystem::path readOnly() const { return temp.path() / "readonly"; }
  std::filesystem::path content() const { return persistent() / "Android"; }

  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    ASSERT_TRUE(engine::File::WriteAllAtomic(path, bytes));
  }
  static std::string Read(const std::filesystem::path& path) {
    std::string bytes;
    EXPECT_TRUE(engine::File::ReadAll(path, bytes)) << path;
    return bytes;
  }

 private:
  engine::test::TempDir temp;
};

}  // namespace ResourcesTest
