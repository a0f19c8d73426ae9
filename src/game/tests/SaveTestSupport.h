#pragma once
// A persistent and a read-only data folder of their own for each test, over
// the shipped registry and deployment settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/DataFolders.h"
#include "engine/tests/TestSupport.h"
#include "ShippedConfig.h"

namespace savetest {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped::Prepare();
    previousPersistent = engine::DataFolders::Persistent();
    previousReadOnly = engine::DataFolders::ReadOnlyData();
    engine::DataFolders::SetPersistent(persistent.path());
    engine::DataFolders::SetReadOnlyData(shipped::ContentDir());
  }
  void TearDown() override {
    engine::DataFolders::SetPersistent(previousPersistent);
    engine::DataFolders::SetReadOnlyData(previousReadOnly);
  }

  std::filesystem::path Persistent(const std::string& relative) const { return persistent.path() / relative; }

  engine::test::TempDir persistent;
  engine::test::LogCapture log;

 private:
  std::filesystem::path previousPersistent;
  std::filesystem::path previousReadOnly;
};

}  // namespace savetest
