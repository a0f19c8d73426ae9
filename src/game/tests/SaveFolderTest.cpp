// The save folder at start-up: temporaries of saves that a crash or a kill
// interrupted are removed; the saves themselves stay.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SaveTestSupport.h"
#include "game/save/LocalPlayerDataSaver.h"

namespace savetest {
namespace {

class SaveFolderTest : public DataFolderTest {};

TEST_F(SaveFolderTest, TemporariesOfAnEarlierRunGoWhenTheSaverStarts) {
  pid_t earlierRun = fork();
  if (earlierRun == 0) _exit(0);
  ASSERT_GT(earlierRun, 0);
  waitpid(earlierRun, nullptr, 0);
  const auto folder = Persistent("Save");
  std::filesystem::create_directories(folder);
  const auto orphan = folder / ("PlayerSave.json.tmp" + std::to_string(earlierRun) + "-2");
  std::ofstream(folder / "PlayerSave.json") << "{}\n";
  std::ofstream(orphan) << "{\"currentEn";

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
