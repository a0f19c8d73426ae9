/*
 * Checks the device facts loaded from a JSON settings file, and the log with its output, switch
 * and listeners. Both are reached through static functions, so what a test changes would outlive
 * it. The tests therefore put things back themselves with Reset(), SetOutput(nullptr),
 * SetEnabled(true) and RemoveListener().
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "TestSupport.h"

namespace engine {
namespace {

TEST(DeviceInfoTest, FactsComeFromTheSettingsFile) {
  test::TempDir dir;
  std::filesystem::path path = dir.path() / "device.json";
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before Load() reads it.
  std::ofstream(path) << R"({"model": "Pixel 7", "operating_system": "Android OS 13 / API-33",
      "system_language": "French", "device_id": "dev-1", "advertising_id": "ad-1",
      "app_version": "1.4.2", "version_code": 142, "package_name": "com.example.story"})";
  ASSERT_TRUE(DeviceInfo::Load(path));
  EXPECT_EQ(DeviceInfo::model(), "Pixel 7");
  EXPECT_EQ(DeviceInfo::operatingSystem(), "Android OS 13 / API-33");
  EXPECT_EQ(DeviceInfo::systemLanguage(), "French");
  EXPECT_EQ(DeviceInfo::deviceId(), "dev-1");
  EXPECT_EQ(DeviceInfo::advertisingId(), "ad-1");
  EXPECT_EQ(DeviceInfo::appVersion(), "1.4.2");
  EXPECT_EQ(DeviceInfo::appVersionCode(), 142);
  EXPECT_EQ(DeviceInfo::packageName(), "com.example.story");
  // Not in the settings file: this fact comes from the machine the test runs on.
  EXPECT_EQ(DeviceInfo::processorCount(), static_cast<int>(std::thread::hardware_concurrency()));
  DeviceInfo::Reset();
}

TEST(DeviceInfoTest, MissingOrBadSettingsKeepTheDefaults) {
  test::TempDir dir;
  test::LogCapture log;
  utsname u{};
  ASSERT_EQ(::uname(&u), 0);
  // The expected default for the operating system, built as the system name, a space and the
  // kernel release.
  const std::string kernel = std::string(u.sysname) + " " + u.release;

  std::filesystem::path partial = dir.path() / "partial.json";
  // Two values have the wrong type and one is right. Load() still succeeds: each bad value is
  // logged and keeps its default, while device_id is taken.
  std::ofstream(partial) << R"({"model": 7, "device_id": "dev-2", "version_code": "x"})";
  EXPECT_TRUE(DeviceInfo::Load(partial));
  EXPECT_EQ(DeviceInfo::model(), "PC");
  EXPECT_EQ(DeviceInfo::deviceId(), "dev-2");
  EXPECT_EQ(DeviceInfo::appVersionCode(), 0);
  EXPECT_EQ(DeviceInfo::operatingSystem(), kernel);
  EXPECT_EQ(DeviceInfo::systemLanguage(), "English");
  EXPECT_EQ(DeviceInfo::packageName(), "");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"model\" is not a text"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"version_code\" is not an int"));

  std::filesystem::path broken = dir.path() / "broken.json";
  // Cut off in the middle of an object, so parsing fails as a whole, unlike the wrong types above.
  std::ofstream(broken) << "{\"model\": ";
  EXPECT_FALSE(DeviceInfo::Load(broken));
  EXPECT_FALSE(DeviceInfo::Load(dir.path() / "missing.json"));
  EXPECT_EQ(DeviceInfo::deviceId(), "dev-2") << "a failed load changes nothing";
  DeviceInfo::Reset();
  EXPECT_EQ(DeviceInfo::model(), "PC");
}

TEST(LogTest, SwitchSilencesOutputButNotListeners) {
  std::vector<std::string> output;
  // The callback holds a reference to the local vector, so it has to be taken out again before the
  // test returns.
  Log::SetOutput([&](LogLevel level, std::string_view message) {
    output.push_back(std::string(Log::LevelName(level)) + ": " + std::string(message));
  });
  test::LogCapture listener;
  Log::Info("shown");
  Log::SetEnabled(false);
  Log::Error("hidden");
  Log::Exception("trapped", "where");
  Log::SetEnabled(true);
  Log::SetOutput(nullptr);
  EXPECT_EQ(output, (std::vector<std::string>{"Info: shown"}));
  auto lines = listener.lines();
  // The listener has all three lines, including the two sent while the output was off.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].level, LogLevel::Exception);
  EXPECT_EQ(lines[2].where, "where");
}

// A listener hears its level and above; a level is heard while the output is on
// or some listener hears it, and stops being heard when that listener goes.
TEST(LogTest, ListenersHearFromTheirLevelUp) {
  std::vector<std::string> errorsUp;
  const int errors = Log::AddListener(
      [&](LogLevel level, std::string_view message, std::string_view) {
        errorsUp.push_back(std::string(Log::LevelName(level)) + ": " + std::string(message));
      },
      LogLevel::Error);
  // With the output off, whether a level is heard depends on the listeners alone.
  Log::SetEnabled(false);
  struct Case {
    LogLevel level;
    bool heard;
  };
  // The levels in rising order, with the change from unheard to heard at Error, where the listener
  // was added.
  const Case cases[] = {{LogLevel::Debug, false},    {LogLevel::Info, false},   {LogLevel::Warning, false},
                        {LogLevel::Error, true},     {LogLevel::Exception, true}, {LogLevel::Assert, true}};
  for (const Case& c : cases) EXPECT_EQ(Log::IsHeard(c.level), c.heard) << Log::LevelName(c.level);
  Log::Debug("d");
  Log::Warning("w");
  Log::Error("e");
  Log::Assert("a");
  EXPECT_EQ(errorsUp, (std::vector<std::string>{"Error: e", "Assert: a"}));

  {
    // Hears every level for as long as this block lasts. Once it is destroyed, Debug must go
    // unheard again although the Error listener is still there.
    test::LogCapture everything;
    EXPECT_TRUE(Log::IsHeard(LogLevel::Debug));
  }
  EXPECT_FALSE(Log::IsHeard(LogLevel::Debug));
  Log::RemoveListener(errors);
  EXPECT_FALSE(Log::IsHeard(LogLevel::Assert));
  Log::SetEnabled(true);
  // No listener of this test is left, so it is the output, switched on again, that makes each
  // level heard.
  for (const Case& c : cases) EXPECT_TRUE(Log::IsHeard(c.level)) << Log::LevelName(c.level);
}

TEST(LogTest, LinesFromManyThreadsArriveWhole) {
  std::mutex mutex;
  std::vector<std::string> output;
  Log::SetOutput([&](LogLevel, std::string_view message) {
    // Output is serialized by the log; the lock only guards the test's vector.
    std::lock_guard<std::mutex> lock(mutex);
    output.emplace_back(message);
  });
  // Atomic, so the count holds even if listeners are called from several threads at once.
  std::atomic<int> heard{0};
  int id = Log::AddListener([&](LogLevel, std::string_view, std::string_view) { ++heard; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) Log::Debug("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  // All the threads must have finished before the callbacks are removed and the results read
  // without the lock.
  for (auto& t : threads) t.join();
  Log::RemoveListener(id);
  Log::SetOutput(nullptr);
  // 8 threads with 200 lines each.
  EXPECT_EQ(heard.load(), 1600);
  ASSERT_EQ(output.size(), 1600u);
  // rfind with position 0 matches only at the start, so this checks that each line begins as it
  // was sent and not with part of another.
  for (const auto& line : output) EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
}

}  // namespace
}  // namespace engine
