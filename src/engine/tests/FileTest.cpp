/*
 * Checks File against a real temporary folder: whole-file replacement, cleaning up temporary files
 * left by ended processes, and error reports that leave existing data alone. Written content is
 * read back through stdio in the first and last tests, so a mistake shared by File's reader and
 * writer would still show. The cleanup test needs real process ids, one ended and two alive,
 * because the file names carry them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/File.h"
#include "TestSupport.h"

namespace engine {
namespace {

// Reads through the C library, independent of File.
std::string ReadWithStdio(const std::filesystem::path& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "rb");
  // The marker keeps a file that cannot be opened apart from an empty one.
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
  // A NUL inside the data shows that the length is used and the content is not cut like a C
  // string.
  big[12345] = '\0';
  ASSERT_TRUE(File::WriteAllAtomic(path, big)) << "missing folders are created";
  EXPECT_EQ(ReadWithStdio(path), big);
  // The second content is much shorter, so writing over the old bytes without truncation would
  // leave a tail of 'x'.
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

TEST(FileTest, OrphanedTemporariesOfDeadWritersAreRemoved) {
  test::TempDir dir;
  // A process that has ended: its pid runs nothing now.
  pid_t dead = fork();
  // _exit ends the child at once, without flushing stdio buffers inherited from the test or
  // running its exit handlers.
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  // Until it is waited for, an ended child stays in the process table and its pid still counts as
  // existing.
  waitpid(dead, nullptr, 0);
  const std::string deadPid = std::to_string(dead);
  // The parent process is alive while the test waits here, so it can play another running writer.
  const std::string livePid = std::to_string(getppid());
  const std::string ownPid = std::to_string(getpid());
  // A name counts as temporary when it has a target name, ".tmp", a pid, "-" and digits up to the
  // end. The last four rows each break one part: no dash, no number, "1x" instead of digits, and
  // no target name.
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {"PlayerSave.json.tmp" + deadPid + "-0", true},
      {"PlayerSave.json.tmp" + deadPid + "-17", true},
      {"PlayerSave.json.tmp" + livePid + "-3", false},  // its writer may still rename it
      {"PlayerSave.json.tmp" + ownPid + "-4", false},   // one of this process's writes in flight
      {"PlayerSave.json", false},
      {"notes.tmp", false},
      {"PlayerSave.json.tmp" + deadPid, false},
      {"PlayerSave.json.tmp" + deadPid + "-", false},
      {"PlayerSave.json.tmp" + deadPid + "-1x", false},
      {".tmp" + deadPid + "-1", false},
  };
  for (const auto& c : cases) {
    std::ofstream(dir.path() / c.name) << "partial";
  }
  // The same kind of orphan one level down has to survive, since the cleanup does not enter
  // subfolders.
  std::filesystem::create_directory(dir.path() / "below");
  std::ofstream(dir.path() / "below" / ("x.json.tmp" + deadPid + "-1")) << "partial";

  EXPECT_EQ(File::RemoveOrphanedTemporaries(dir.path()), 2);
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(dir.path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "below" / ("x.json.tmp" + deadPid + "-1")));
  // A folder that does not exist gives a count of 0 and no exception.
  EXPECT_EQ(File::RemoveOrphanedTemporaries(dir.path() / "missing"), 0);
}

TEST(FileTest, FailuresAreReportedAndLoseNothing) {
  test::TempDir dir;
  std::filesystem::path kept = dir.path() / "kept.txt";
  ASSERT_TRUE(File::WriteAllAtomic(kept, "old content"));
  std::filesystem::create_directory(dir.path() / "a-folder");

  struct Case {
    const char* name;
    std::filesystem::path path;
    // The message has to mention the path concerned, so each row names a piece of it to look for.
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

  // The preset text shows that a failed read leaves the caller's string as it was.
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
