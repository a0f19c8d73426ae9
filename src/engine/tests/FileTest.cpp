#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/File.h"
#include "TestSupport.h"

namespace engine {
namespace {

// Reads through the C library, independent of File.
std::string ReadWithStdio(const std::filesystem::path& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

TEST(FileTest, AtomicWriteReplacesTheWholeFile) {
  test::TempDir dir;
  std::filesystem::path path = dir.path() / "Save" / "deep" / "PlayerSave.json";
  std::string big(200000, 'x');
  big[12345] = '\0';
  ASSERT_TRUE(File::WriteAllAtomic(path, big)) << "missing folders are created";
  EXPECT_EQ(ReadWithStdio(path), big);
  ASSERT_TRUE(File::WriteAllAtomic(path, "short"));
  EXPECT_EQ(ReadWithStdio(path), "short");
  std::string read;
  ASSERT_TRUE(File::ReadAll(path, read));
  EXPECT_EQ(read, "short");
  // Only the target is left behind: no temporary files.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(FileTest, FailuresAreReportedAndLoseNothing) {
  test::TempDir dir;
  std::filesystem::path kept = dir.path() / "kept.txt";
  ASSERT_TRUE(File::WriteAllAtomic(kept, "old content"));
  std::filesystem::create_directory(dir.path() / "a-folder");

  struct Case {
    const char* name;
    std::filesystem::path path;
    const char* errorPart;
  } writes[] = {
      {"target is a folder", dir.path() / "a-folder", "a-folder"},
      {"parent is a file", kept / "child.txt", "kept.txt"},
  };
  for (const auto& c : writes) {
    std::string error;
    EXPECT_FALSE(File::WriteAllAtomic(c.path, "new", &error)) << c.name;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
  }
  EXPECT_EQ(ReadWithStdio(kept), "old content");

  std::string out = "untouched";
  std::string error;
  EXPECT_FALSE(File::ReadAll(dir.path() / "missing.json", out, &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_EQ(out, "untouched");
  EXPECT_FALSE(File::Exists(dir.path() / "missing.json"));
  EXPECT_TRUE(File::Exists(kept));
}

}  // namespace
}  // namespace engine
