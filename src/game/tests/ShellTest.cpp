// Statistics in the preference store, profile files, episode descriptors and
// the client settings.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/VirtualClock.h"
#include "game/shell/EpisodeInfo.h"
#include "game/shell/GameGlobalConfig.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "game/shell/Profile.h"
#include "game/shell/Stats.h"
#include "game/shell/SystemClockProvider.h"
#include "SaveTestSupport.h"

using engine::LogLevel;
using engine::PlayerPrefs;
using Lanternfall::EpisodeInfo;
using Lanternfall::Stats;

namespace {

class StatsTest : public savetest::DataFolderTest {
 protected:
  // The base class runs first because it points the persistent folder at this test's temporary
  // directory. Reloading the preferences after that keeps values held in memory by an earlier test
  // from showing up here.
  void SetUp() override {
    DataFolderTest::SetUp();
    PlayerPrefs::Reload();
    // The second argument is the start time in Unix seconds, which the install date test expects
    // to read back.
    auto clock = std::make_unique<engine::VirtualClock>(1.0 / 60.0, 1767225600);
    // The plain pointer has to be taken before the move, since clock is null afterwards.
    virtualClock = clock.get();
    engine = std::make_unique<engine::Engine>(std::move(clock));
  }
  void TearDown() override {
    // Teardown runs in reverse: the engine goes first, taking the clock with it, then unsaved
    // preferences are dropped, and last the base class puts the previous folders back.
    engine.reset();
    PlayerPrefs::Reload();
    DataFolderTest::TearDown();
  }
  // Drops what was not written to the file, as a crash would.
  static void LoseUnsavedChanges() { PlayerPrefs::Reload(); }

  // Not owned: it points into the clock handed to the engine and is valid until engine is reset.
  engine::VirtualClock* virtualClock = nullptr;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace

TEST_F(StatsTest, EachIntegerStatisticIsFlushedUnderItsOwnKey) {
  // Pairs a stored key with the setter and getter that should use it, so a setter writing under
  // the wrong key fails in its own row.
  struct Case {
    const char* key;
    std::function<void(int)> set;
    std::function<int()> get;
  } cases[] = {
      {"ChoiceOrder", Stats::SetChoiceOrder, Stats::choiceOrder},
      {"TextOrder", Stats::SetTextOrder, Stats::textOrder},
      {"FlurryXP", Stats::SetFlurryXP, Stats::flurryXP},
      {"LastInterstitialRefillCount", Stats::SetLastInterstitialRefillCount, Stats::lastInterstitialRefillCount},
      {"stepNum", Stats::SetStepNumber, Stats::stepNumber},
      {"SessionChoiceCount", Stats::SetSessionCountChoice, Stats::sessionCountChoice},
  };
  // Incremented before each use, so the six keys get 8 to 13. Distinct values, along with the
  // check for 0 before each set, reveal two statistics sharing a key.
  int value = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.get(), 0);
    c.set(++value);
    // The reload comes between write and read, so the value survives only if the setter itself
    // wrote it to the file.
    LoseUnsavedChanges();
    // The default of -1 tells a missing key from a stored number.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), value);
    EXPECT_EQ(c.get(), value);
  }
}

TEST_F(StatsTest, TextStatisticsAndFlagsAreFlushedUnderTheirKeys) {
  Stats::SetMaximumChoice("S01E02C003");
  Stats::SetTrackingUid("track-1");
  Stats::SetUdid(std::string("device-1"));
  Stats::SetHasRated(true);
  Stats::SetRatingPopupAlreadyShown(true);
  // One reload after all five setters: whatever any of them left in memory alone is gone before
  // the checks.
  LoseUnsavedChanges();

  EXPECT_EQ(PlayerPrefs::GetString("Maximum_Choice"), "S01E02C003");
  EXPECT_EQ(PlayerPrefs::GetString("TrackingUid"), "track-1");
  EXPECT_EQ(PlayerPrefs::GetString("UDID"), "device-1");
  EXPECT_EQ(PlayerPrefs::GetInt("RatingPopup_HasRated"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("RatingPopup_AlreadyShown"), 1);
  Stats::SetHasRated(false);
  // False is stored as 0 rather than by removing the key; a removed key would read as the default
  // -1.
  EXPECT_EQ(PlayerPrefs::GetInt("RatingPopup_HasRated", -1), 0);
}

TEST_F(StatsTest, FlagsReadTrueOnlyForOne) {
  // Stored directly through PlayerPrefs, to place values such as 2 and -1 that a setter taking a
  // bool would not be asked to write.
  for (int stored : {0, 1, 2, -1}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetInt("RatingPopup_HasRated", stored);
    PlayerPrefs::SetInt("RatingPopup_AlreadyShown", stored);
    EXPECT_EQ(Stats::hasRated(), stored == 1);
    EXPECT_EQ(Stats::ratingPopupAlreadyShown(), stored == 1);
  }
}

TEST_F(StatsTest, TheDeviceIdIsNoneUntilSetAndEmptyWritesAreIgnored) {
  EXPECT_FALSE(Stats::udid());
  Stats::SetUdid(std::string(""));
  // An empty id must not even create the key; checking the getter alone would not show an empty
  // string stored there.
  EXPECT_FALSE(PlayerPrefs::HasKey("UDID"));
  Stats::SetUdid(std::string("first"));
  // With "first" in place, neither an empty nor a none id may replace it.
  Stats::SetUdid(std::string(""));
  Stats::SetUdid(std::nullopt);
  EXPECT_EQ(Stats::udid(), "first");
}

TEST_F(StatsTest, TheInstallDateIsFixedByTheFirstRead) {
  // The first read takes the current time and stores it as decimal text, so the reload on the next
  // line does not lose it.
  EXPECT_EQ(Stats::pollexInstallDate(), 1767225600);
  LoseUnsavedChanges();
  EXPECT_EQ(PlayerPrefs::GetString("installDate"), "1767225600");
  // A day later the stored date still wins over the clock.
  virtualClock->Advance(86400);
  EXPECT_EQ(Stats::pollexInstallDate(), 1767225600);

  // Empty text, a word and a number beyond 64 bits do not count as a date. The read then stores
  // the clock's present time, 1767225600 + 86400 = 1767312000. The bad text is set again in each
  // round because the read before it has replaced it.
  for (const char* bad : {"", "soon", "99999999999999999999"}) {
    SCOPED_TRACE(bad);
    PlayerPrefs::SetString("installDate", bad);
    EXPECT_EQ(Stats::pollexInstallDate(), 1767225600 + 86400);
    EXPECT_EQ(PlayerPrefs::GetString("installDate"), "1767312000");
  }
}

TEST_F(StatsTest, UnkeptStatisticsReadTheirDefaults) {
  // These setters are called with values unlike the defaults, so a getter that returned what was
  // set would fail below.
  Stats::SetMaximumProgression("S02E03C004T005");
  Stats::SetOutOfEnergyCount(3);
  Stats::SetIapCount(3);
  Stats::SetSessionCount(3);
  Stats::SetGlobalPlayedTime(3);
  EXPECT_EQ(Stats::maximumProgression(), "S01E01");
  EXPECT_EQ(Stats::outOfEnergyCount() + Stats::iapCount() + Stats::sessionCount(), 0);
  EXPECT_EQ(Stats::globalPlayedTime(), 0u);
  // Shows that the setters left the store alone, rather than writing values which the getters then
  // ignore.
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
}

TEST_F(StatsTest, ResetAllKeepsTheChoiceMaximumTheDeviceIdAndTheInstallDate) {
  // Everything gets a value different from its reset state, so each check after ResetAll can fail.
  Stats::SetChoiceOrder(1);
  Stats::SetTextOrder(2);
  Stats::SetFlurryXP(3);
  Stats::SetLastInterstitialRefillCount(4);
  Stats::SetStepNumber(5);
  Stats::SetSessionCountChoice(6);
  Stats::SetHasRated(true);
  Stats::SetRatingPopupAlreadyShown(true);
  Stats::SetTrackingUid("t");
  Stats::SetMaximumChoice("m");
  Stats::SetUdid(std::string("u"));
  // Reading the date is what stores it, so this has to come before ResetAll for there to be a date
  // to keep.
  const int64_t installed = Stats::pollexInstallDate();

  Stats::ResetAll();
  // After the reload the checks see the file, so the reset has to have been written out, not just
  // applied in memory.
  LoseUnsavedChanges();
  EXPECT_EQ(Stats::choiceOrder() + Stats::textOrder() + Stats::flurryXP() + Stats::lastInterstitialRefillCount() +
                Stats::stepNumber() + Stats::sessionCountChoice(),
            0);
  EXPECT_FALSE(Stats::hasRated());
  EXPECT_FALSE(Stats::ratingPopupAlreadyShown());
  EXPECT_EQ(Stats::trackingUid(), "");
  EXPECT_EQ(Stats::maximumChoice(), "m");
  EXPECT_EQ(Stats::udid(), "u");
  EXPECT_EQ(Stats::pollexInstallDate(), installed);
}

TEST_F(StatsTest, TheAdvertisingIdArrivesInALaterFrameAndIsNeverStored) {
  const auto settings = Persistent("device.json");
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // Load reads it.
  std::ofstream(settings) << R"({"advertising_id": "ad-123"})";
  ASSERT_TRUE(engine::DeviceInfo::Load(settings));
  // The id is reached through static functions and may outlive a test, so it is cleared to make
  // the check for none below meaningful.
  Stats::SetAdvertisingId(std::nullopt);

  Stats::RequestAdIdAsync();
  EXPECT_FALSE(Stats::advertisingId());
  // The request alone delivers nothing; the id arrives while the engine runs its next frame.
  engine->Tick();
  EXPECT_EQ(Stats::advertisingId(), "ad-123");
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
  // Drops the loaded device settings so that later tests do not see "ad-123".
  engine::DeviceInfo::Reset();
}

TEST_F(StatsTest, TheClockProviderCountsRealSecondsWhateverTheTimeScale) {
  Lanternfall::SystemClockProvider clock;
  // At scale zero, scaled game time stands still, so the 2.5 seconds measured below can come only
  // from unscaled time.
  engine::Time::SetTimeScale(0.0f);
  // The difference is compared, not the reading itself, so the test does not depend on where the
  // count starts.
  const float before = clock.GetSecondsPassed();
  virtualClock->Advance(2.5);
  EXPECT_FLOAT_EQ(clock.GetSecondsPassed() - before, 2.5f);
  // The scale is set through a static function and is put back to 1 for the tests that follow.
  engine::Time::SetTimeScale(1.0f);
}

namespace {

// A text reader and writer, as the local analytics log plugs in.
class TextProfile : public Lanternfall::IProfileImpl {
 public:
  // The result always holds a std::string, so a typed read as std::string works and one as int
  // throws std::bad_any_cast.
  std::any ReadProfile(const std::string& path) override {
    std::string text;
    engine::File::ReadAll(path, text);
    return text;
  }
  // The value must hold exactly a std::string, or any_cast throws. Callers therefore wrap their
  // literals, as a bare one would be held as a const char*.
  void WriteProfile(const std::string& path, const std::any& value) override {
    engine::File::WriteAllAtomic(path, std::any_cast<std::string>(value));
  }
};

class ProfileTest : public savetest::DataFolderTest {};

}  // namespace

TEST_F(ProfileTest, NamedFilesLiveInTheProfilesFolder) {
  Lanternfall::Profile profile(std::make_shared<TextProfile>());
  // Nothing has been written yet, so the folder has to come from constructing the profile.
  EXPECT_TRUE(std::filesystem::is_directory(Persistent("Profiles")));
  EXPECT_EQ(profile.SavePath(), persistent.path().string() + "/Profiles");

  // The name is used as the file name with no extension added, and the line ending must come back
  // as the same two characters.
  profile.WriteProfile("chapter.start", std::string("season:1\r\n"));
  std::string text;
  ASSERT_TRUE(engine::File::ReadAll(Persistent("Profiles/chapter.start"), text));
  EXPECT_EQ(text, "season:1\r\n");
  EXPECT_EQ(profile.ReadProfile<std::string>("chapter.start"), "season:1\r\n");
  EXPECT_THROW(profile.ReadProfile<int>("chapter.start"), std::bad_any_cast);
}

TEST_F(ProfileTest, AMissingFileReadsAsNothing) {
  Lanternfall::Profile profile(std::make_shared<TextProfile>());
  // The untyped read gives an empty std::any and the typed one a none value; neither throws for a
  // file that is not there.
  EXPECT_FALSE(profile.ReadProfile("never.written").has_value());
  EXPECT_FALSE(profile.ReadProfile<std::string>("never.written"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "ReadProfile error, file not exist, filename:never.written"));
}

TEST_F(ProfileTest, NamesThatCouldLeaveTheFolderAreRefused) {
  std::filesystem::create_directories(Persistent("Save"));
  // A real file sits where the first name would lead, so that a write let through would change its
  // text and be noticed below.
  ASSERT_TRUE(engine::File::WriteAllAtomic(Persistent("Save/PlayerSave.json"), "{}"));
  Lanternfall::Profile profile(std::make_shared<TextProfile>());
  // Covers a step to the parent, both kinds of slash and an absolute path. "x..y" is refused too,
  // although its dots are not a path step.
  for (const char* name : {"../Save/PlayerSave.json", "..", "a/b", "a\\b", "/etc/passwd", "x..y"}) {
    SCOPED_TRACE(name);
    profile.WriteProfile(name, std::string("overwritten"));
    EXPECT_FALSE(profile.ReadProfile(name).has_value());
  }
  std::string text;
  ASSERT_TRUE(engine::File::ReadAll(Persistent("Save/PlayerSave.json"), text));
  EXPECT_EQ(text, "{}");
  // Refusing "a/b" must also leave no folder "a" behind.
  EXPECT_FALSE(std::filesystem::exists(Persistent("Profiles/a")));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Profile name refused"));
}

TEST(EpisodeInfoTest, MainAndSideEpisodeIds) {
  // Without a side id, the id is built from season and episode, each padded to two digits: 1 and 2
  // give S01E02. Longer numbers are kept whole, so episode 105 gives E105.
  EpisodeInfo main(std::string("Arrival"), 1, 2, std::string(""), std::nullopt, std::string(""));
  EXPECT_EQ(main.id, "S01E02");
  EXPECT_FALSE(main.sideEpisode);
  EXPECT_EQ(EpisodeInfo(std::nullopt, 1, 12, std::nullopt, std::nullopt, std::nullopt).ToString(), "S01E12");
  EXPECT_EQ(EpisodeInfo(std::nullopt, 3, 105, std::nullopt, std::nullopt, std::nullopt).ToString(), "S03E105");

  EpisodeInfo side(std::string("Arrival"), 1, 2, std::string(""), std::string("pier_side"), std::string(""));
  EXPECT_EQ(side.id, "pier_side");
  EXPECT_TRUE(side.sideEpisode);
  // Season and episode are the same in both, so the side id alone sets them apart, whichever
  // object is asked.
  EXPECT_FALSE(main.Equals(&side));
  EXPECT_FALSE(side.Equals(&main));

  EpisodeInfo emptyId(std::nullopt, 2, 3, std::nullopt, std::string(""), std::nullopt);
  // This has to be read before ToString: an empty side id leaves the id empty, and ToString then
  // builds S02E03 and stores it in id.
  EXPECT_EQ(emptyId.id, "");
  EXPECT_FALSE(emptyId.sideEpisode);
  EXPECT_EQ(emptyId.ToString(), "S02E03");
  EXPECT_EQ(emptyId.id, "S02E03");
}

TEST(EpisodeInfoTest, Equality) {
  EpisodeInfo a(std::string("One"), 2, 4, std::nullopt, std::nullopt, std::nullopt);
  EpisodeInfo b(std::string("Other title"), 2, 4, std::string("survey"), std::nullopt, std::nullopt);
  EpisodeInfo c(std::string("One"), 2, 5, std::nullopt, std::nullopt, std::nullopt);
  EpisodeInfo sideX(std::nullopt, 2, 4, std::nullopt, std::string("x"), std::nullopt);
  // Side episodes compare by id alone, so 9, 9 still equals 2, 4 when both are "x"; "X" is another
  // id.
  EpisodeInfo sideX2(std::nullopt, 9, 9, std::nullopt, std::string("x"), std::nullopt);
  EpisodeInfo sideBigX(std::nullopt, 2, 4, std::nullopt, std::string("X"), std::nullopt);
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_FALSE(a.Equals(&c));
  EXPECT_FALSE(a.Equals(nullptr));
  EXPECT_TRUE(sideX.Equals(&sideX2));
  EXPECT_FALSE(sideX.Equals(&sideBigX));
}

// The season decides before the episode. Against progress of season 2, episode 5, a requirement of
// 1, 9 is open although 9 is above 5, and 3, 1 is locked although 1 is below it. Meeting the
// requirement exactly, 2, 5, is enough.
TEST(EpisodeInfoTest, Locking) {
  struct Case {
    int requiredSeason, requiredEpisode;
    bool locked;
  } cases[] = {{2, 6, true}, {2, 5, false}, {0, 0, false}, {3, 1, true}, {1, 9, false}, {0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.requiredSeason) + "," + std::to_string(c.requiredEpisode));
    EpisodeInfo info(std::nullopt, 1, 1, std::nullopt, std::nullopt, std::nullopt);
    info.requiredSeason = c.requiredSeason;
    info.requiredEpisode = c.requiredEpisode;
    EXPECT_EQ(info.IsLocked(2, 5), c.locked);
  }
}

TEST(GameGlobalConfigTest, TheSampleSettingsPointAtTheLoopbackServer) {
  auto config = Lanternfall::GameGlobalConfig::LoadFromFile(shipped::ContentDir() / "settings" / "GameGlobalConfig.json");
  ASSERT_TRUE(config->hostUrl);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test that leaves the port open.
  EXPECT_EQ(config->hostUrl->rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(config->totalChapters, 2);
  EXPECT_EQ(config->qrCodeInfo->size, 64);

  Lanternfall::GameGlobalConfigManager::Instance().Initialize(config);
  EXPECT_EQ(Lanternfall::GameGlobalConfigManager::Instance().CurrentConfig(), config);
  // The manager is shared by the whole test binary, so the configuration is taken out again for
  // later tests.
  Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(nullptr);
}

TEST(GameGlobalConfigTest, AbsentMembersKeepTheirDefaultsAndBadTextIsRefused) {
  // An empty qrCodeInfo object still gets its member defaults, such as size 64, and an absent
  // hostUrl reads as empty text rather than none.
  auto config = Lanternfall::GameGlobalConfig::FromJson(R"({"androidConfig":{"PollexId":"p"},"qrCodeInfo":{}})", "test");
  EXPECT_EQ(config->androidConfig->PollexId, "p");
  EXPECT_EQ(config->androidConfig->OverrideRatingURL, "");
  EXPECT_EQ(config->qrCodeInfo->anchorX, 0);
  EXPECT_EQ(config->qrCodeInfo->size, 64);
  EXPECT_EQ(config->hostUrl, "");

  // In order: a member of the wrong type, text cut off midway, null in place of the document, and
  // null in place of a section.
  for (const char* bad : {"{\"totalChapters\": \"two\"}", "{\"hostUrl\": ", "null", "{\"androidConfig\": null}"}) {
    SCOPED_TRACE(bad);
    try {
      Lanternfall::GameGlobalConfig::FromJson(bad, "settings.json");
      // Reached only when FromJson does not throw. When it does, the message has to contain the
      // source name passed as the second argument.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("settings.json"), std::string::npos);
    }
  }
  EXPECT_THROW(Lanternfall::GameGlobalConfig::LoadFromFile("/nonexistent/GameGlobalConfig.json"), std::runtime_error);
}
