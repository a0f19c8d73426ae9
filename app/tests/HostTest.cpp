// The data folders, the in-process game server and the executable's
// command line, as a player's machine meets them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>

#include "GameProcess.h"
#include "app/host/DataFolderSetup.h"
#include "app/host/LocalGameServer.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/tests/TestSupport.h"

namespace {

using Lanternfall::App::DataFolderSetup;
using Lanternfall::App::LocalGameServer;

// Folders and device facts are process-wide, so each test must leave them cleared for the next.
// TearDown runs before the dir member is destroyed, so they are reset while the temporary folder
// still exists.
class HostTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::DataFolders::SetPersistent({});
    engine::DataFolders::SetTemporaryCache({});
    engine::DataFolders::SetReadOnlyData({});
    engine::DeviceInfo::Reset();
  }
  engine::test::TempDir dir;
};

// Three installs in one process stand for three starts of the game. The id has to follow the root
// folder: the same for a, a different one for b.
TEST_F(HostTest, EachDataRootIsOneDeviceKeptAcrossRuns) {
  const auto a = dir.path() / "a", b = dir.path() / "b";
  DataFolderSetup::Install(a, "/content");
  const std::string first = engine::DeviceInfo::deviceId();
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
  EXPECT_EQ(engine::DataFolders::Persistent(), a / "player");
  EXPECT_EQ(engine::DataFolders::TemporaryCache(), a / "cache");
  EXPECT_EQ(engine::DataFolders::ReadOnlyData(), "/content");
  EXPECT_TRUE(std::filesystem::is_directory(a / "server"));

  DataFolderSetup::Install(a, "/content");
  EXPECT_EQ(engine::DeviceInfo::deviceId(), first) << "a second run is the same player";
  DataFolderSetup::Install(b, "/content");
  EXPECT_NE(engine::DeviceInfo::deviceId(), first) << "a fresh root is a new player";
}

TEST_F(HostTest, TheDeviceFactsCarryThisBuildsVersion) {
  const auto root = dir.path() / "a";
  DataFolderSetup::Install(root, "/content", "0.9.0", 3);
  const std::string id = engine::DeviceInfo::deviceId();
  // The same root is installed again with other version arguments: the version facts follow the
  // arguments, while the id comes from the root.
  DataFolderSetup::Install(root, "/content", "1.2.0", 7);
  EXPECT_EQ(engine::DeviceInfo::appVersion(), "1.2.0");
  EXPECT_EQ(engine::DeviceInfo::appVersionCode(), 7);
  EXPECT_EQ(engine::DeviceInfo::deviceId(), id) << "an update keeps the player";
}

TEST_F(HostTest, ADamagedDeviceFileIsKeptAsideForANewId) {
  const auto root = dir.path() / "a";
  std::string error;
  // The JSON stops before its closing brace, so it cannot be parsed as a whole.
  ASSERT_TRUE(engine::File::WriteAllAtomic(root / "device.json", "{\"device_id\": 12", &error)) << error;
  DataFolderSetup::Install(root, "/content");
  EXPECT_EQ(engine::DeviceInfo::deviceId().size(), 32u);
  std::string kept;
  ASSERT_TRUE(engine::File::ReadAll(root / "device.json.damaged", kept));
  // The old bytes must survive unchanged under the new name.
  EXPECT_EQ(kept, "{\"device_id\": 12");
}

TEST_F(HostTest, ARootThatCannotBeMadeIsRefused) {
  std::string error;
  // A regular file sits where a parent directory is needed, so creating the root fails whatever
  // rights the test runs with.
  ASSERT_TRUE(engine::File::WriteAllAtomic(dir.path() / "file", "x", &error)) << error;
  EXPECT_THROW(DataFolderSetup::Install(dir.path() / "file" / "root", "/content"), std::runtime_error);
}

TEST_F(HostTest, TheLocalServerServesOnLoopbackFromItsStore) {
  const std::filesystem::path content = LNF_SOURCE_DIR "/content";
  LocalGameServer server(dir.path() / "server", content / "settings" / "deployment.json",
                         content / "GameConfig" / "config_all.json");
  const std::string root = server.RootUrl();
  ASSERT_EQ(root.rfind("http://127.0.0.1:", 0), 0u) << root;
  httplib::Client client(root);
  // A GET on a POST route shows that the server listens and knows the path, without needing a
  // valid login body.
  auto answer = client.Get("/login2");
  ASSERT_TRUE(answer) << "nothing listens at " << root;
  EXPECT_EQ(answer->status, 405) << "the game's routes take POST only";
  server.Stop();
  // Stopping twice must do no harm.
  server.Stop();
  // A new client is used, so the failure cannot come from the old client's connection.
  EXPECT_FALSE(httplib::Client(root).Get("/login2")) << "stopped";
}

TEST_F(HostTest, TheLocalServerNeedsItsSettings) {
  EXPECT_THROW(LocalGameServer(dir.path() / "server", dir.path() / "missing.json", dir.path() / "none.json"),
               std::runtime_error);
}

using app_test::GameRun;
using app_test::RunGame;

TEST_F(HostTest, TheExecutableRefusesABadCommandLine) {
  const std::string data = " --data " + dir.path().string();
  // Exit code 2 is for a line the parser refuses, 1 for a line that parses but names a content
  // folder that does not exist. The refused cases carry a temporary data folder, so they do not
  // turn to the user's own.
  const std::vector<std::pair<std::string, int>> cases = {
      {"--help", 0},
      {"--headless --bogus" + data, 2},
      {"--headless --choices a" + data, 2},
      {"--headless --content " + (dir.path() / "none").string() + data, 1},
  };
  for (const auto& [args, code] : cases) {
    GameRun run = RunGame(args);
    EXPECT_EQ(run.code, code) << args;
    // RunGame drops stderr, so only the event stream is checked here, not the error text.
    if (code != 0) EXPECT_EQ(run.out, "") << args << ": a refusal writes nothing on stdout";
  }
  EXPECT_NE(RunGame("--help").out.find("usage: lnf-game"), std::string::npos);
}

}  // namespace
