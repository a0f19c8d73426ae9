/*
 * Checks which device id GetDeviceId settles on when the services library answers, fails or
 * changes its mind. ScriptedServices plays the library, and the fixture gives each test its own
 * preferences folder and device file. Ids calls GetDeviceId repeatedly and reloads the preferences
 * in between, so only what was stored carries over from one call to the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/DeviceInfo.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tests/TestSupport.h"
#include "game/facade/DeviceIdHelper.h"
#include "game/facade/FacadeServices.h"

namespace {

// The services library answers the ids in turn; an empty one stands for a failure.
class ScriptedServices : public Lanternfall::Data::IPlatformServices {
 public:
  explicit ScriptedServices(std::vector<std::string> ids) : ids(std::move(ids)) {}
  void OpenURL(const std::string&) override {}
  // Each call uses up one entry, failures included; past the end of the script it fails as well.
  std::string ServicesDeviceId() override {
    std::string id = next < ids.size() ? ids[next] : std::string();
    ++next;
    if (id.empty()) throw std::runtime_error("VantServices: not initialised");
    return id;
  }
  std::vector<std::string> ids;
  size_t next = 0;
};

class DeviceIdHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old folder has to be remembered before it is replaced, so that TearDown can put it back.
    previous = engine::DataFolders::Persistent();
    engine::DataFolders::SetPersistent(folder.path());
    engine::PlayerPrefs::Reload();
    const auto settings = folder.path() / "device.json";
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // Load reads it.
    std::ofstream(settings) << R"({"device_id": "machine-7"})";
    engine::DeviceInfo::Load(settings);
  }
  void TearDown() override {
    engine::DeviceInfo::Reset();
    Lanternfall::Data::FacadeServices::Reset();
    engine::PlayerPrefs::Reload();
    engine::DataFolders::SetPersistent(previous);
  }
  // Runs the ids through GetDeviceId, a new run of the app between calls.
  std::vector<std::string> Ids(std::vector<std::string> script, int calls) {
    auto services = std::make_shared<ScriptedServices>(std::move(script));
    Lanternfall::Data::FacadeServices::Current().platform = services;
    std::vector<std::string> got;
    for (int i = 0; i < calls; ++i) {
      got.push_back(Lanternfall::DeviceIdHelper::GetDeviceId());
      // Without the reload, an id held only in memory would look like a stored one.
      engine::PlayerPrefs::Reload();
    }
    return got;
  }

  engine::test::TempDir folder;
  std::filesystem::path previous;
};

TEST_F(DeviceIdHelperTest, TheFirstIdFoundIsKept) {
  engine::test::LogCapture log;
  // Asking again would meet the empty second entry and log an error, so the clean log below shows
  // that the stored id was used.
  EXPECT_EQ(Ids({"vant-1", "", "vant-2"}, 3), (std::vector<std::string>{"vant-1", "vant-1", "vant-1"}))
      << "a later failure or another answer never changes the profile";
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "GetDeviceId"));
}

TEST_F(DeviceIdHelperTest, AFailingLibraryFallsBackToTheDeviceOnce) {
  engine::test::LogCapture log;
  // The first run stores machine-7, and the second keeps it although the library could now answer
  // vant-1.
  EXPECT_EQ(Ids({"", "vant-1"}, 2), (std::vector<std::string>{"machine-7", "machine-7"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetDeviceId"));
  EXPECT_EQ(Lanternfall::DeviceIdHelper::GetDevicePlatform(), Kestrix::BaseGame::DevicePlatform::GooglePlay);
}

}  // namespace
