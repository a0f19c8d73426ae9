/*
 * Checks how resource paths are expanded, confined and cleaned up. ProcessPath swaps folder
 * markers for the configured folders, ContentFile gives a path back just when it resolves to a
 * place inside the content folder, and DeleteEmptyDirectory removes an empty folder and then its
 * emptied parents, stopping below the persistent folder. The configured folders are process-wide,
 * so each test sets them first and they are cleared when it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/DataFolders.h"
#include "resources/paths/ContentPathGuard.h"
#include "resources/paths/Utility.h"
#include "ResourcesTestSupport.h"

namespace fs = std::filesystem;
namespace RM = Vantorel::Kelt::ResourceManagement;
using RM::ContentPathGuard;
using RM::Utility;

TEST(ResourcePaths, ProcessPath) {
  engine::DataFolders::SetPersistent("/data/user/0/game/files");
  engine::DataFolders::SetReadOnlyData("jar:file:///data/app/game.apk!/assets");
  struct Case {
    const char* path;
    const char* expected;
  };
  // A marker counts only when the path begins with one, but then a later copy is replaced too, as
  // the third row shows. The slash before assets is dropped from the read-only folder.
  for (const Case& c : std::vector<Case>{
           {"_Documents_/Android/a/b.bundle", "/data/user/0/game/files/Android/a/b.bundle"},
           {"_StreamingAssets_/Android/ui", "jar:file:///data/app/game.apk!assets/Android/ui"},
           {"_Documents_/x/_Documents_/y", "/data/user/0/game/files/x//data/user/0/game/files/y"},
           {"Android/_Documents_/a", "Android/_Documents_/a"},
           {"/abs/_StreamingAssets_", "/abs/_StreamingAssets_"},
           {"", ""},
       }) {
    EXPECT_EQ(Utility::ProcessPath(c.path), c.expected) << c.path;
  }
  engine::DataFolders::SetPersistent({});
  engine::DataFolders::SetReadOnlyData({});
  EXPECT_EQ(Utility::GetPlatformName(), "Android");
}

TEST(ResourcePaths, ManifestPathsStayInTheContentFolder) {
  ResourcesTest::DataFolderFixture folders;
  fs::create_directories(folders.content() / "sub");
  fs::create_directories(folders.root() / "outside");
  fs::create_directory_symlink(folders.root() / "outside", folders.content() / "link");
  fs::create_directory_symlink(folders.content() / "sub", folders.content() / "inner");
  // This name begins with the content folder's name, so a plain text prefix test would let it
  // through.
  fs::create_directories(folders.persistent() / "Android2");
  engine::test::LogCapture log;

  struct Case {
    std::string path;
    bool kept;
  };
  // A path is judged after .. and links are resolved, whether or not the file exists:
  // missing/../../x climbs to x in the persistent folder and is refused, while inner/z leads to
  // sub/z and is kept. The content folder itself is refused.
  for (const Case& c : std::vector<Case>{
           {"_Documents_/Android/a/b.bundle", true},
           {"_Documents_/Android/sub/../y", true},
           {"_Documents_/Android/inner/z", true},
           {(folders.content() / "real").string(), true},
           {"_Documents_/Android/../x", false},
           {"_Documents_/Android/missing/../../x", false},
           {"_Documents_/Android", false},
           {"_Documents_/Android2/x", false},
           {"_Documents_/Android/link/x", false},
           {"_Documents_/Android/missing/../link/x", false},
           {"/etc/passwd", false},
           {"Android/x", false},
           {"_StreamingAssets_/Android/x", false},
       }) {
    auto resolved = ContentPathGuard::ContentFile(c.path);
    EXPECT_EQ(resolved.has_value(), c.kept) << c.path;
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "_Documents_/Android/link/x"));
  // The result is the resolved path, with the link inner replaced by its target sub.
  EXPECT_EQ(*ContentPathGuard::ContentFile("_Documents_/Android/inner/z"), fs::canonical(folders.content()) / "sub" / "z");
}

TEST(ResourcePaths, DeleteEmptyDirectoryKeepsThePersistentFolder) {
  ResourcesTest::DataFolderFixture folders;
  engine::test::LogCapture log;
  fs::create_directories(folders.persistent() / "a" / "b");
  Utility::DeleteEmptyDirectory(folders.persistent() / "a" / "b");
  EXPECT_FALSE(fs::exists(folders.persistent() / "a"));
  EXPECT_TRUE(fs::is_directory(folders.persistent()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Delete dir  " + (fs::canonical(folders.persistent()) / "a" / "b").string()));

  // A file stops the walk where it lies.
  fs::create_directories(folders.content() / "x" / "y" / "z");
  folders.Write(folders.content() / "x" / "kept.bundle", "1");
  Utility::DeleteEmptyDirectory(folders.content() / "x" / "y" / "z");
  EXPECT_FALSE(fs::exists(folders.content() / "x" / "y"));
  EXPECT_TRUE(fs::exists(folders.content() / "x" / "kept.bundle"));

  // Never the persistent folder itself, nor anything outside or above it.
  fs::create_directories(folders.root() / "empty");
  fs::create_directory_symlink(folders.root() / "empty", folders.persistent() / "escape");
  // Without the content folder the persistent folder holds just the link, and nothing once that is
  // removed; from then on being empty cannot be what protects it.
  fs::remove_all(folders.content());
  Utility::DeleteEmptyDirectory(folders.persistent() / "escape");
  Utility::DeleteEmptyDirectory(folders.root() / "empty");
  // Read as text this is the persistent folder, but followed through the link it is the root.
  Utility::DeleteEmptyDirectory(folders.persistent() / "escape" / "..");
  fs::remove(folders.persistent() / "escape");
  Utility::DeleteEmptyDirectory(folders.persistent());
  Utility::DeleteEmptyDirectory(folders.persistent() / "Android" / ".." / "..");
  EXPECT_TRUE(fs::is_directory(folders.root() / "empty"));
  EXPECT_TRUE(fs::is_directory(folders.persistent()));
}
