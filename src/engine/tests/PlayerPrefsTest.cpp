/*
 * Checks a key-value store that keeps its values in memory and writes them to one JSON file in the
 * persistent folder. Reload stands in for a restart: it drops what is in memory, so the next
 * access reads the file again. Save hands the data to a writer thread, which is why the tests that
 * look at the file or at a failure depend on when that write finishes. Quitting the engine and
 * changing the folder also save.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <rapidjson/document.h>

#include "engine/core/Engine.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "TestSupport.h"

namespace engine {
namespace {

// Each test starts from an empty persistent folder and a store that has not read it yet.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFolders::SetPersistent(dir_.path());
    PlayerPrefs::Reload();
  }
  // Reload goes first because changing the folder saves pending changes; dropping them beforehand
  // means the switch has nothing left to write.
  void TearDown() override {
    PlayerPrefs::Reload();
    DataFolders::SetPersistent({});
  }
  std::filesystem::path FilePath() const { return dir_.path() / PlayerPrefs::kFileName; }
  // Bypasses the store to plant exact bytes. The temporary stream closes at the end of the
  // statement, so the text is on disk before the next read.
  void WriteFile(const std::string& text) {
    std::ofstream(FilePath(), std::ios::binary) << text;
  }

  test::TempDir dir_;
};

TEST_F(PlayerPrefsTest, SavedValuesSurviveARestart) {
  const std::string odd = std::string("quote\" slash\\ nul\0 \xE6\x97\xA5", 19);
  PlayerPrefs::SetInt("IsNeedRating", 0);
  // The lowest 32-bit int, written as a subtraction because 2147483648 does not fit an int
  // literal.
  PlayerPrefs::SetInt("Big", -2147483647 - 1);
  PlayerPrefs::SetFloat("_llt", 5.0f);
  PlayerPrefs::SetFloat("Tiny", 0.1f);
  PlayerPrefs::SetFloat("Nan", std::nanf(""));
  PlayerPrefs::SetString("lang", "zh-Hans");
  PlayerPrefs::SetString(odd, odd);
  PlayerPrefs::SetString("Empty", "");
  ASSERT_TRUE(PlayerPrefs::Save());

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("IsNeedRating", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Big"), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("_llt"), 5.0f);
  // 5.0 is a whole number, so a file that stored it as plain 5 would come back as an int and give
  // 5 here instead of the fallback -1.
  EXPECT_EQ(PlayerPrefs::GetInt("_llt", -1), -1) << "a float stays a float across a restart";
  EXPECT_EQ(PlayerPrefs::GetFloat("Tiny"), 0.1f);
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("Nan")));
  EXPECT_EQ(PlayerPrefs::GetString("lang"), "zh-Hans");
  EXPECT_EQ(PlayerPrefs::GetString(odd), odd);
  // HasKey tells a stored empty string from a missing key.
  EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));

  // The file is plain JSON an outside reader accepts.
  std::string text;
  ASSERT_TRUE(File::ReadAll(FilePath(), text));
  rapidjson::Document doc;
  // Standard JSON has no NaN, and a NaN was stored above; the flag lets rapidjson accept such a
  // literal.
  doc.Parse<rapidjson::kParseNanAndInfFlag>(text.c_str(), text.size());
  ASSERT_TRUE(doc.IsObject()) << text;
  EXPECT_EQ(doc["lang"].GetString(), std::string("zh-Hans"));
}

TEST_F(PlayerPrefsTest, UnsavedChangesStayInMemory) {
  PlayerPrefs::SetInt("Vibrate", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("Vibrate", 0);
  PlayerPrefs::DeleteKey("Vibrate");
  PlayerPrefs::SetString("lang", "fr");
  EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
  EXPECT_FALSE(PlayerPrefs::HasKey("Vibrate"));
  // Memory is dropped, so the saved 1 returns and the later 0, the deletion and "lang" are gone.
  PlayerPrefs::Reload();  // a crash before Save
  EXPECT_EQ(PlayerPrefs::GetInt("Vibrate"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("lang"));

  PlayerPrefs::DeleteAll();
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("Vibrate"));
}

TEST_F(PlayerPrefsTest, QuittingTheEngineSaves) {
  {
    Engine engine;
    PlayerPrefs::SetInt("Vibrate", 0);
  }
  // The engine's scope has ended, and no Save was called here. The fallback 1 differs from the
  // stored 0, so a lost write would show.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("Vibrate", 1), 0);
}

TEST_F(PlayerPrefsTest, TypesAreKeptApart) {
  PlayerPrefs::SetString("k", "7");
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f);
  // Setting a key with another type replaces the old value, so the string read falls back.
  PlayerPrefs::SetInt("k", 7);
  EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 7);
}

TEST_F(PlayerPrefsTest, DamagedFileStartsEmptyAndIsKeptAside) {
  // Some of these are valid JSON but not a valid store: an array at the top, a bool, a nested
  // array, and 3000000000, which is above the int limit of 2147483647. One bad entry rejects the
  // whole file, so the good "a": 1 beside "b" is lost too.
  const char* cases[] = {
      "",
      "not json at all",
      "{\"a\": 1",
      "[1, 2]",
      "{\"a\": true}",
      "{\"a\": 1, \"b\": [1]}",
      "{\"a\": 3000000000}",
  };
  for (const char* text : cases) {
    // The store must be unread before the bad file is planted, since the HasKey below is what
    // triggers loading and the warning.
    PlayerPrefs::Reload();
    std::filesystem::remove(FilePath().string() + ".damaged");
    WriteFile(text);
    test::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("a")) << text;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is damaged")) << text;
    std::string aside;
    ASSERT_TRUE(File::ReadAll(FilePath().string() + ".damaged", aside)) << text;
    EXPECT_EQ(aside, text);
    // The store works on; the next save writes a sound file.
    PlayerPrefs::SetInt("fresh", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1) << text;
    std::filesystem::remove(FilePath());
  }
}

TEST_F(PlayerPrefsTest, SaveFailureKeepsTheChanges) {
  test::LogCapture log;
  std::filesystem::create_directory(FilePath());  // the file's name is taken by a folder
  PlayerPrefs::SetInt("Vibrate", 0);
  EXPECT_TRUE(PlayerPrefs::Save()) << "handed to the writer; the write fails on its thread";
  // No Flush stands between, so this needs HasUnsavedChanges to reflect the outcome of the write,
  // not just the hand-over.
  EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "PlayerPrefs"));
  std::filesystem::remove(FilePath());
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("Vibrate", 1), 0);
}

TEST_F(PlayerPrefsTest, SavesInQuickSuccessionLeaveTheLastInTheFile) {
  // Each save is written on the writer's thread; none may land after a later one.
  for (int i = 0; i <= 200; ++i) {
    PlayerPrefs::SetInt("textOrder", i);
    PlayerPrefs::SetString("progress", "T" + std::to_string(i));
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  // ReadAll goes straight to the disk, so the queued writes must finish first.
  PlayerPrefs::Flush();
  std::string text;
  ASSERT_TRUE(File::ReadAll(FilePath(), text));
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  ASSERT_TRUE(doc.IsObject()) << text;
  EXPECT_EQ(doc["textOrder"].GetInt(), 200);
  EXPECT_EQ(doc["progress"].GetString(), std::string("T200"));
  std::filesystem::remove(FilePath());

  // A save just before the folder changes is read back when it returns.
  PlayerPrefs::SetInt("textOrder", 201);
  ASSERT_TRUE(PlayerPrefs::Save());
  test::TempDir other;
  DataFolders::SetPersistent(other.path());
  EXPECT_FALSE(PlayerPrefs::HasKey("textOrder"));
  DataFolders::SetPersistent(dir_.path());
  EXPECT_EQ(PlayerPrefs::GetInt("textOrder"), 201);
}

TEST_F(PlayerPrefsTest, ChangingTheFolderSavesToTheOldOne) {
  PlayerPrefs::SetString("lang", "es");
  test::TempDir other;
  // Save was not called; the switch itself must write "lang" to the old folder.
  DataFolders::SetPersistent(other.path());
  EXPECT_FALSE(PlayerPrefs::HasKey("lang")) << "the new folder has its own store";
  DataFolders::SetPersistent(dir_.path());
  EXPECT_EQ(PlayerPrefs::GetString("lang"), "es");
}

}  // namespace
}  // namespace engine
