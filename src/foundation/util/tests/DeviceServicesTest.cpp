/*
 * Tests the device helpers: the vibration switch and its toggle, version and install facts, and
 * notifications. Most tests run on a fixture that points the persistent data folder at a temporary
 * directory and reloads the static state which depends on it. Preferences, device facts and the
 * vibrator are process-wide, so the fixture also resets them afterwards. Output that has no
 * visible effect is checked through captured log lines or a counting vibrator.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tests/TestSupport.h"
#include "foundation/util/device/GameInfo.h"
#include "foundation/util/device/LoggedVibrator.h"
#include "foundation/util/device/NormalNotificationData.h"
#include "foundation/util/device/NotificationManager.h"
#include "foundation/util/device/RandomMessageNotificationData.h"
#include "foundation/util/device/VibrationManager.h"
#include "foundation/util/device/VibrationToggle.h"

namespace {

using Framework::Utils::GameInfo;
using Framework::Utils::VibrationManager;

// A fresh persistent folder and preference store per test.
class DeviceServicesTest : public ::testing::Test {
 protected:
  // The folder is set first, so that the preferences reload from the empty directory and the
  // vibration switch then reloads from those preferences.
  void SetUp() override {
    engine::DataFolders::SetPersistent(dir.path());
    engine::PlayerPrefs::Reload();
    VibrationManager::Reload();
  }
  // Undoes the process-wide settings while the temporary directory still exists, since the
  // fixture's members are destroyed only after TearDown.
  void TearDown() override {
    VibrationManager::SetVibrator(nullptr);
    VibrationManager::Reload();
    engine::PlayerPrefs::Reload();
    engine::DataFolders::SetPersistent({});
    engine::DeviceInfo::Reset();
  }
  engine::test::TempDir dir;
};

// Counts calls, so that a test can tell a vibration that was passed on from one the switch held
// back.
class CountingVibrator : public Framework::Utils::IVibrator {
 public:
  void Vibrate() override { ++count; }
  int count = 0;
};

TEST_F(DeviceServicesTest, VibrationSwitchReadsThePreference) {
  struct Case {
    const char* name;
    bool stored;
    int value;
    bool enabled;
  } cases[] = {
      {"absent: on", false, 0, true},
      {"0: off", true, 0, false},
      {"1: on", true, 1, true},
      {"any other number: on", true, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the value left by the previous case; the first case depends on the key being absent.
    engine::PlayerPrefs::DeleteAll();
    if (c.stored) engine::PlayerPrefs::SetInt("Vibrate", c.value);
    // Comes after the preference is written, so that the manager takes up this case's value.
    VibrationManager::Reload();
    auto vibrator = std::make_shared<CountingVibrator>();
    VibrationManager::SetVibrator(vibrator);
    EXPECT_EQ(VibrationManager::IsEnabled(), c.enabled);
    VibrationManager::Vibrate();
    EXPECT_EQ(vibrator->count, c.enabled ? 1 : 0);
  }
}

TEST_F(DeviceServicesTest, SettingTheSwitchWritesWithoutSaving) {
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  VibrationManager::SetIsEnabled(false);
  EXPECT_FALSE(VibrationManager::IsEnabled());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vibrate", -1), 0);
  EXPECT_TRUE(engine::PlayerPrefs::HasUnsavedChanges());
  // No file exists even after the Save above, so that call had nothing to write, and the new value
  // is held in memory only.
  EXPECT_FALSE(engine::File::Exists(dir.path() / engine::PlayerPrefs::kFileName));
  VibrationManager::SetIsEnabled(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vibrate", -1), 1);
}

TEST_F(DeviceServicesTest, TheStandInVibratorLogsEachVibration) {
  engine::test::LogCapture log;
  VibrationManager::Vibrate();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, Framework::Utils::LoggedVibrator::kLogLine));
}

// Reports a change only when the value differs, so setting the value it already has raises no
// event.
class FakeToggle : public Framework::Utils::IToggle {
 public:
  bool isOn() const override { return on; }
  void SetIsOn(bool value) override {
    if (value == on) return;
    on = value;
    changed.Invoke(value);
  }
  engine::Event<bool>& onValueChanged() override { return changed; }
  bool on = true;
  engine::Event<bool> changed;
};

TEST_F(DeviceServicesTest, VibrationToggleShowsAndSetsTheSwitch) {
  engine::Engine engine;
  // The stored switch is off while the toggle starts on, so the component has to bring the toggle
  // into line.
  engine::PlayerPrefs::SetInt("Vibrate", 0);
  FakeToggle toggle;
  engine::GameObject::Create("Settings")->AddComponent<Framework::Utils::VibrationToggle>(&toggle);
  EXPECT_FALSE(toggle.on);
  // Showing the stored state must not write the toggle's initial "on" back to the preference.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vibrate", -1), 0);
  // From here control runs the other way: the toggle raises its event, and the component passes
  // the value to the switch.
  toggle.SetIsOn(true);
  EXPECT_TRUE(VibrationManager::IsEnabled());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vibrate", -1), 1);
}

TEST_F(DeviceServicesTest, GameInfoComesFromTheDeviceFacts) {
  const auto settings = dir.path() / "device.json";
  ASSERT_TRUE(engine::File::WriteAllAtomic(settings, R"({"app_version": "1.4.2", "version_code": 37})"));
  ASSERT_TRUE(engine::DeviceInfo::Load(settings));
  EXPECT_EQ(GameInfo::Version(), "1.4.2");
  EXPECT_EQ(GameInfo::GetVersionCode(), 37);
  EXPECT_EQ(GameInfo::Build(), "37");
  // The full version is the version name and the version code joined by a dot.
  EXPECT_EQ(GameInfo::FullBuildVersion(), "1.4.2.37");
  EXPECT_EQ(GameInfo::GetPackageInfo().versionName, "1.4.2");
}

TEST_F(DeviceServicesTest, InstallTimesAreThoseOfTheDataFolder) {
  // The two clock readings bracket the creation of the folder, so its time must lie between them,
  // give or take the second allowed below.
  const auto before = std::chrono::system_clock::now();
  engine::test::TempDir fresh;
  const auto after = std::chrono::system_clock::now();
  engine::DataFolders::SetPersistent(fresh.path());
  auto ms = [](std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  };
  const int64_t installed = GameInfo::GetFirstInstallTime();
  EXPECT_GE(installed, ms(before) - 1000);  // file systems keep coarse times
  EXPECT_LE(installed, ms(after) + 1000);
  EXPECT_EQ(GameInfo::InstallDateTicks(), installed);
  // 100-nanosecond units from year 1: 1970 is 621355968000000000.
  const int64_t ticks = GameInfo::GetDocumentDirectoryCreationTime();
  // 10000 of these units make a millisecond; the tolerance of 1 allows for rounding between the
  // two results.
  EXPECT_NEAR(static_cast<double>((ticks - 621355968000000000LL) / 10000), static_cast<double>(installed), 1.0);

  // A folder that does not exist and an empty path both have to throw instead of giving a made-up
  // time.
  engine::DataFolders::SetPersistent(fresh.path() / "missing");
  EXPECT_THROW(GameInfo::GetFirstInstallTime(), std::runtime_error);
  engine::DataFolders::SetPersistent({});
  EXPECT_THROW(GameInfo::GetDocumentDirectoryCreationTime(), std::runtime_error);
}

TEST_F(DeviceServicesTest, InstallDateIsUtcInTheDefaultFormat) {
  EXPECT_EQ(GameInfo::InstallDateOf(0), "Thu Jan  1 00:00:00 1970");
  // The 999 ms are dropped, not rounded up to the next second.
  EXPECT_EQ(GameInfo::InstallDateOf(1767225600999), "Thu Jan  1 00:00:00 2026");
  // One millisecond before 1970 belongs to the second before it, so times are rounded down and not
  // toward zero.
  EXPECT_EQ(GameInfo::InstallDateOf(-1), "Wed Dec 31 23:59:59 1969");
}

TEST(NotificationTest, MessagesOfEachKind) {
  Framework::Utils::RandomMessageNotificationData one;
  one.randomList = {"only"};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(one.GetMessage(), "only");
  Framework::Utils::RandomMessageNotificationData none;
  // An empty list gives no message at all, which differs from an empty text.
  EXPECT_EQ(none.GetMessage(), std::nullopt);
  Framework::Utils::RandomMessageNotificationData two;
  two.randomList = {"a", "b"};
  bool sawA = false, sawB = false;
  // With two equally likely messages, 200 draws would miss one of them with a chance of about 1 in
  // 2^199, so the test does not fail by luck in practice.
  for (int i = 0; i < 200; ++i) {
    auto m = two.GetMessage();
    sawA |= m == "a";
    sawB |= m == "b";
  }
  EXPECT_TRUE(sawA && sawB);
  Framework::Utils::NormalNotificationData normal;
  EXPECT_EQ(normal.repeatInterval, Framework::Utils::CalendarUnit::Day);
  normal.message = "Your energy is full";
  EXPECT_EQ(normal.GetMessage(), "Your energy is full");
}

TEST(NotificationTest, RunSchedulesNothingAndLogsWhatItWould) {
  Framework::Utils::NotificationConfig config;
  auto daily = std::make_shared<Framework::Utils::NormalNotificationData>();
  daily->deltaHours = 18;
  daily->isRepeatable = true;
  daily->message = "Come back";
  auto once = std::make_shared<Framework::Utils::RandomMessageNotificationData>();
  once->deltaHours = 2;
  once->randomList = {"New episode"};
  // The null entry in the middle has to be passed over without ending the run.
  config.notifications = {daily, nullptr, once};
  engine::test::LogCapture log;
  Framework::Utils::NotificationManager::Run(config);
  // The repeat interval appears only for the repeatable entry; the default of Day is what gives
  // "every Day".
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Notification not scheduled (stand-in): 18 h after 0:00 GMT, every Day: Come back"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Notification not scheduled (stand-in): 2 h after 0:00 GMT: New episode"));
  // Exactly two lines, so the null entry logs nothing either.
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
