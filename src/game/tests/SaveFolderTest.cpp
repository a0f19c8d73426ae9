// The save folder at start-up: temporaries of saves that a crash or a kill
// interrupted are removed; the saves themselves stay.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "game/save/LocalPlayerDataSaver.h"
#include "engine/io/SaveWriter.h"

namespace savetest {
namespace {

class SaveFolderTest : public DataFolderTest {};

TEST_F(SaveFolderTest, TemporariesOfAnEarlierRunGoWhenTheSaverStarts) {
  // Gets the process id of a run that is really over: the child ends at once, and _exit skips the
  // exit handlers and buffered output it inherited from the test.
  pid_t earlierRun = fork();
  if (earlierRun == 0) _exit(0);
  ASSERT_GT(earlierRun, 0);
  // Until it is waited for, the ended child still holds its process id.
  waitpid(earlierRun, nullptr, 0);
  const auto folder = Persistent("Save");
  std::filesystem::create_directories(folder);
  const auto orphan = folder / ("PlayerSave.json.tmp" + std::to_string(earlierRun) + "-2");
  std::ofstream(folder / "PlayerSave.json") << "{}\n";
  // Cut off in the middle of a member name, as an interrupted write leaves it.
  std::ofstream(orphan) << "{\"currentEn";

  // Construction alone has to do the clean-up; no save or load is called.
  LnF::Game::LocalPlayerDataSaver saver;
  EXPECT_FALSE(std::filesystem::exists(orphan));
  EXPECT_TRUE(std::filesystem::exists(folder / "PlayerSave.json"));
}

TEST_F(SaveFolderTest, ASaverMadeBeforeThePersistentFolderIsSetTouchesNothing) {
  engine::DataFolders::SetPersistent("");
  EXPECT_NO_THROW(LnF::Game::LocalPlayerDataSaver());
}

}  // namespace
}  // namespace savetest

namespace savetest {
namespace {

TEST_F(SaveFolderTest, TheWriterKeepsTheLastTextOfEachFileAndLeavesNoTemporaries) {
  const auto folder = Persistent("Save");
  engine::SaveWriter writer;
  // The 300 writes rotate over three files, so each file is written 100 times.
  for (int i = 0; i < 300; ++i)
    writer.Write(folder / ("k" + std::to_string(i % 3) + ".json"), "{\"n\": " + std::to_string(i) + "}\n");
  // Nothing may be read before Flush, since writes could still be pending.
  writer.Flush();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory order is unspecified. The exact list also rules out leftover temporaries.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"k0.json", "k1.json", "k2.json"}));
  for (int k = 0; k < 3; ++k) {
    std::ifstream in(folder / ("k" + std::to_string(k) + ".json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last writes are 297, 298 and 299; 297 % 3 is 0, so k0 ends with 297.
    EXPECT_EQ(text, "{\"n\": " + std::to_string(297 + k) + "}\n");
  }
}

}  // namespace
}  // namespace savetest
