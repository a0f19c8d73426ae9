/*
 * Checks extraction and creation of zips against real archives, with an outside unzip tool as a
 * second opinion. An operation takes a zip path or its bytes plus a target folder, is started by
 * Process and then watched until isDone, after which its error text tells success from failure.
 * The tests cover entries that must not be written, links already in the target, damaged archives
 * and the ZipManager helpers. They judge by the files found on disk as well as by the reported
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "resources/ResourceException.h"
#include "resources/zip/ZipExtractAsyncOperation.h"
#include "resources/zip/ZipManager.h"
#include "ResourcesTestSupport.h"
#include "ZipTestSupport.h"

namespace fs = std::filesystem;
namespace RM = Vantorel::Kelt::ResourceManagement;
using ResourcesTest::ZipEntry;

namespace {

// Nothing here drives the work after Process; the loop only yields. It has no time limit, so it
// relies on isDone being set after a failure too.
std::shared_ptr<RM::ZipExtractAsyncOperation> ExtractAndWait(std::shared_ptr<RM::ZipExtractAsyncOperation> operation) {
  operation->Process();
  while (!operation->isDone()) std::this_thread::yield();
  return operation;
}

// Folders get a trailing slash so that empty ones show up and cannot be mistaken for files.
// Sorting is needed because the order of directory iteration is unspecified.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    files.push_back(item.path().lexically_relative(folder).string() + (item.is_directory() ? "/" : ""));
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(ZipExtraction, EntriesFollowTheRules) {
  ResourcesTest::DataFolderFixture folders;
  const fs::path zip = folders.root() / "content.zip";
  const fs::path absolute = folders.root() / "absolute.txt";
  const std::string big(10000, 'b');
  // Four of the nine entries must leave nothing behind: the two that climb out with "..", the
  // absolute path and the link. The second climbs out although it starts inside, as a/../.. ends
  // one level above the target.
  ResourcesTest::BuildZip(zip, {{"empty/", "", ZipEntry::Folder},
                                {"a/b/", "", ZipEntry::Folder},
                                {"a/b/c.txt", "deep"},
                                {"existing.txt", "new"},
                                {"../escape.txt", "out"},
                                {"a/../../escape2.txt", "out"},
                                {absolute.string(), "abs"},
                                {"link", "../../outside", ZipEntry::Link},
                                {"big.bin", big}});
  // The outside tool reads the same zip and lists every entry as written.
  ASSERT_TRUE(ResourcesTest::UnzipTestPasses(zip));
  EXPECT_EQ(ResourcesTest::UnzipNames(zip).size(), 9u);

  const fs::path target = folders.content();
  // Longer than the entry's "new", so a write that did not cut the old file short would leave a
  // tail.
  folders.Write(target / "existing.txt", "an older and longer text");
  auto operation = ExtractAndWait(std::make_shared<RM::ZipExtractAsyncOperation>(zip.string(), target.string()));

  // Refused entries are skipped and are not an error: the rest is still extracted and the progress
  // reaches 1.
  EXPECT_EQ(operation->error(), "");
  EXPECT_FLOAT_EQ(operation->process(), 1.0f);
  EXPECT_EQ(FilesBelow(target), (std::vector<std::string>{"a/", "a/b/", "a/b/c.txt", "big.bin", "empty/", "existing.txt"}));
  EXPECT_EQ(folders.Read(target / "existing.txt"), "new");
  EXPECT_EQ(folders.Read(target / "big.bin"), big);
  EXPECT_FALSE(fs::exists(target.parent_path() / "escape.txt"));
  EXPECT_FALSE(fs::exists(target.parent_path() / "escape2.txt"));
  EXPECT_FALSE(fs::exists(absolute));
  // symlink_status looks at the link itself. A plain exists would follow it and call a dangling
  // link absent.
  EXPECT_FALSE(fs::exists(fs::symlink_status(target / "link")));
}

TEST(ZipExtraction, ALinkAlreadyAtAnEntryPathIsNotFollowed) {
  ResourcesTest::DataFolderFixture folders;
  const fs::path zip = folders.root() / "content.zip";
  ResourcesTest::BuildZip(zip, {{"victim.txt", "payload"}, {"inside.txt", "replaced"}});
  const fs::path target = folders.content();
  fs::create_directories(target);
  folders.Write(folders.root() / "victim.txt", "kept");
  fs::create_symlink(folders.root() / "victim.txt", target / "victim.txt");
  folders.Write(target / "real.txt", "old");
  // This link leads to a file within the target, unlike the one above. The entry is written
  // through it, so real.txt ends up as "replaced"; what decides is where the link leads.
  fs::create_symlink(target / "real.txt", target / "inside.txt");

  auto operation = ExtractAndWait(std::make_shared<RM::ZipExtractAsyncOperation>(zip.string(), target.string()));
  EXPECT_EQ(operation->error(), "");
  EXPECT_EQ(folders.Read(folders.root() / "victim.txt"), "kept");
  EXPECT_EQ(folders.Read(target / "real.txt"), "replaced");
}

TEST(ZipExtraction, FailuresEndTheOperationWithTheirError) {
  ResourcesTest::DataFolderFixture folders;
  const fs::path zip = folders.root() / "content.zip";
  std::string noise(5000, '\0');
  // The fixed seed gives the same noise in each run. Noise hardly compresses, so the first entry
  // stays large and the offsets used below fall where they should.
  std::mt19937 random(7);
  for (char& c : noise) c = static_cast<char>(random());
  ResourcesTest::BuildZip(zip, {{"one.txt", noise}, {"two.txt", std::string(5000, '2')}});
  std::string bytes = folders.Read(zip);

  const fs::path truncated = folders.root() / "truncated.zip";
  // A zip keeps its central directory at the end, so the first half has none.
  folders.Write(truncated, bytes.substr(0, bytes.size() / 2));
  const fs::path damaged = folders.root() / "damaged.zip";
  std::string flipped = bytes;
  // The local header takes 30 bytes and the name one.txt 7, so without an extra field the data
  // starts at 37, before offset 60. XOR with a nonzero value is certain to change the byte.
  flipped[60] = static_cast<char>(flipped[60] ^ 0x55);  // inside the first entry's data
  folders.Write(damaged, flipped);

  for (const fs::path& bad : {truncated, damaged, folders.root() / "missing.zip"}) {
    SCOPED_TRACE(bad.filename().string());
    EXPECT_FALSE(ResourcesTest::UnzipTestPasses(bad));
    // The stem gives each bad zip its own target folder, so the cases cannot affect each other.
    auto operation = ExtractAndWait(
        std::make_shared<RM::ZipExtractAsyncOperation>(bad.string(), (folders.content() / bad.stem()).string()));
    EXPECT_TRUE(operation->isDone());
    EXPECT_NE(operation->error(), "");
  }

  // The same zip from memory.
  auto fromBytes = ExtractAndWait(std::make_shared<RM::ZipExtractAsyncOperation>(
      std::vector<uint8_t>(bytes.begin(), bytes.end()), (folders.content() / "mem").string()));
  EXPECT_EQ(fromBytes->error(), "");
  EXPECT_EQ(folders.Read(folders.content() / "mem" / "two.txt"), std::string(5000, '2'));
}

TEST(ZipManagerHelpers, CreateAndExtract) {
  ResourcesTest::DataFolderFixture folders;
  const fs::path base = folders.root() / "src";
  folders.Write(base / "a.txt", "alpha");
  folders.Write(base / "sub" / "b.txt", std::string(3000, 'b'));
  const fs::path zip = folders.root() / "out" / "made.zip";
  // Entries are written in the order given, not sorted, which the name list below confirms.
  RM::ZipManager::Create(zip.string(), base.string(), {"sub/b.txt", "a.txt"});
  ASSERT_TRUE(ResourcesTest::UnzipTestPasses(zip));
  EXPECT_EQ(ResourcesTest::UnzipNames(zip), (std::vector<std::string>{"sub/b.txt", "a.txt"}));
  std::string listing;
  ResourcesTest::Run("unzip -v '" + zip.string() + "'", &listing);
  // The method column of unzip -v shows Defl for deflated entries, so at least one entry was
  // really compressed.
  EXPECT_NE(listing.find("Defl"), std::string::npos) << listing;

  std::string bytes = folders.Read(zip);
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  EXPECT_EQ(RM::ZipManager::ExtractEntry(data, "a.txt"), "alpha");
  // Names are matched with case, and an unknown name gives nullopt instead of an exception.
  EXPECT_EQ(RM::ZipManager::ExtractEntry(data, "A.txt"), std::nullopt);

  ResourcesTest::RoutineRunner runner;
  // Extract is a routine and advances only while the runner steps it, unlike ExtractEntry, which
  // returns its result directly.
  ASSERT_TRUE(runner.RunToEnd(RM::ZipManager::Extract(zip.string(), (folders.content() / "steps").string())));
  EXPECT_EQ(folders.Read(folders.content() / "steps" / "sub" / "b.txt"), std::string(3000, 'b'));
  // A listed file that does not exist makes Create throw instead of leaving the entry out.
  EXPECT_THROW(RM::ZipManager::Create((folders.root() / "x.zip").string(), base.string(), {"none.txt"}),
               RM::ResourceException);
}
