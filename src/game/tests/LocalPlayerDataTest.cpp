// The local player-data mirror: one indented record file per proxy, written
// whole on a save that changed it, and read back by the offline start.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "foundation/world/DataProxy.h"
#include "foundation/world/GameData.h"
#include "foundation/world/InvalidPlayerDataProxyTypeException.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/world/PlayerData.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerAlbumProxyExtension.h"
#include "game/data/PlayerProgressionProxyExtension.h"
#include "game/data/PlayerSaveProxyExtension.h"
#include "game/save/LocalPlayerDataLoader.h"
#include "game/save/LocalPlayerDataSaver.h"
#include "SaveTestSupport.h"

using engine::LogLevel;
using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::PlayerData;

namespace savetest {

// A nested record, used by SampleSave both as a list element and as a single field.
struct Spot : Kestrix::BaseGame::SerializableDataBase {
  Nullable<std::string> name;
  float scale = 0;
};

// Holds one field of each kind the tests write: integer, flag, optional text, number list, map
// with optional values, record list, single record and list of optional texts. The containers
// start present but empty, so Fill can call Set on records at once; petName and snapshot start as
// none.
struct SampleSave : Kestrix::BaseGame::GameData {
  int64_t currentEnergy = 0;
  bool freeEnergyBought = false;
  Nullable<std::string> petName;
  Nullable<std::vector<int32_t>> unlocked = std::vector<int32_t>{};
  Nullable<Kestrix::BaseGame::OrderedMap<std::string, Nullable<std::string>>> records =
      Kestrix::BaseGame::OrderedMap<std::string, Nullable<std::string>>{};
  Nullable<std::vector<std::shared_ptr<Spot>>> spots = std::vector<std::shared_ptr<Spot>>{};
  std::shared_ptr<Spot> snapshot;
  Nullable<std::vector<Nullable<std::string>>> adornments = std::vector<Nullable<std::string>>{};
};

// A second, minimal record. The tests use it to see whether trouble with Alpha's file spreads to
// another key.
struct OtherSave : Kestrix::BaseGame::GameData {
  int32_t gachaTimes = 0;
};

template <class Record>
class RecordProxy : public Kestrix::BaseGame::DataProxy {
 public:
  // Data of another class, or null, leaves the proxy without a record, because the cast then gives
  // null.
  void AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> data) override {
    record = std::dynamic_pointer_cast<Record>(data);
  }
  std::shared_ptr<Kestrix::BaseGame::GameData> GetGameData() const override { return record; }
  // Only counts the calls, so a test can tell that migration ran once for each proxy of a load.
  void OnMigration(const std::string&, const std::shared_ptr<Kestrix::BaseGame::IRandom>&,
                   const std::shared_ptr<Kestrix::BaseGame::WakeClient>&) override {
    ++migrations;
  }
  // A record exists from construction on, so a proxy whose file is absent or refused still has
  // default values to offer.
  std::shared_ptr<Record> record = std::make_shared<Record>();
  int migrations = 0;
};

// A small factory with two keys, which keeps these tests apart from the game's own records and
// configuration.
class TwoKeyFactory : public Kestrix::BaseGame::PlayerDataFactory {
 public:
  std::vector<std::string> GetProxyTypes() override { return {"Alpha", "Beta"}; }
  std::shared_ptr<Kestrix::BaseGame::DataProxy> CreateProxy(const std::string& type) override {
    if (type == "Alpha") return std::make_shared<RecordProxy<SampleSave>>();
    if (type == "Beta") return std::make_shared<RecordProxy<OtherSave>>();
    throw Kestrix::BaseGame::InvalidPlayerDataProxyTypeException(type);
  }
  // Left empty because the tests with this factory only save and load; none of them starts a new
  // player.
  void InitNewPlayerData(const std::string&, PlayerData&, const std::shared_ptr<Kestrix::BaseGame::GameConfigCollection>&,
                         const std::shared_ptr<Kestrix::BaseGame::IRandom>&, int64_t,
                         const std::shared_ptr<Kestrix::BaseGame::WakeClient>&) override {}
};

}  // namespace savetest

// The text given to KX_FIELD is the key in the saved JSON: gachaTimes set to 2 is written as
// "gachaTimes": 2. Renaming one changes the file format and breaks the comparison with
// save_alpha.json.
KX_RECORD(savetest::Spot) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("SaveTestSpot"));
  KX_FIELD("name", name);
  KX_FIELD("scale", scale);
}

KX_RECORD(savetest::SampleSave) {
  // Names the parent record class. Spot has no such line, as it derives from SerializableDataBase
  // directly.
  c.Base<Kestrix::BaseGame::GameData>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("SaveTestSampleSave"));
  KX_FIELD("currentEnergy", currentEnergy);
  KX_FIELD("freeEnergyBought", freeEnergyBought);
  KX_FIELD("petName", petName);
  KX_FIELD("unlocked", unlocked);
  KX_FIELD("records", records);
  KX_FIELD("spots", spots);
  KX_FIELD("snapshot", snapshot);
  KX_FIELD("adornments", adornments);
}

KX_RECORD(savetest::OtherSave) {
  c.Base<Kestrix::BaseGame::GameData>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("SaveTestOtherSave"));
  KX_FIELD("gachaTimes", gachaTimes);
}

namespace {

using savetest::OtherSave;
using savetest::RecordProxy;
using savetest::SampleSave;

std::string ReadText(const std::filesystem::path& path) {
  std::string text;
  // A failed read marks the test as failed but does not stop it; the caller goes on with whatever
  // text there is.
  EXPECT_TRUE(engine::File::ReadAll(path, text)) << path;
  return text;
}

class LocalPlayerDataTest : public savetest::DataFolderTest {
 protected:
  // The base fixture sets up its folders first and the factory follows; TearDown undoes them in
  // the reverse order.
  void SetUp() override {
    DataFolderTest::SetUp();
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<savetest::TwoKeyFactory>());
  }
  void TearDown() override {
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(nullptr);
    DataFolderTest::TearDown();
  }

  // Each player gets a saver object of its own and no configuration, which the two test records do
  // not need.
  std::shared_ptr<PlayerData> NewPlayer() {
    auto player = std::make_shared<PlayerData>(nullptr);
    player->SetDataSaver(std::make_shared<LnF::Game::LocalPlayerDataSaver>());
    return player;
  }
  // Returns a reference into the player's own proxy, so changes made through it are what the next
  // save sees. The player must outlive it.
  static RecordProxy<SampleSave>& Alpha(const PlayerData& player) {
    return *player.GetDataProxy<RecordProxy<SampleSave>>("Alpha");
  }
  static RecordProxy<OtherSave>& Beta(const PlayerData& player) {
    return *player.GetDataProxy<RecordProxy<OtherSave>>("Beta");
  }
  // Mixes filled and missing values: petName stays none, "Payer" maps to none and the second spot
  // is null, so both the written form and the reading of missing values are covered. The same Spot
  // is used in the list and as the snapshot. Its scale of 1.5 is exact in binary, so tests can
  // compare it with plain equality.
  static void Fill(SampleSave& save) {
    save.currentEnergy = 300;
    save.freeEnergyBought = true;
    save.unlocked = std::vector<int32_t>{3, 1};
    save.records->Set("S01E02", std::string("1"));
    save.records->Set("Payer", std::nullopt);
    auto spot = std::make_shared<savetest::Spot>();
    spot->name = "park";
    spot->scale = 1.5f;
    save.spots = std::vector<std::shared_ptr<savetest::Spot>>{spot, nullptr};
    save.snapshot = spot;
  }
  // Saves and waits for the files, as what reads them does.
  static void SaveNow(PlayerData& player) {
    player.Save();
    LnF::Game::LocalPlayerDataSaver::Flush();
  }
  // Takes the pointer by reference, as the loader does, and passes a null one on unchecked, so a
  // test can see how the loader answers it.
  void LoadOffline(std::shared_ptr<PlayerData>& player) {
    LnF::Game::LocalPlayerDataLoader().LoadOfflinePlayerData(player, "profile", nullptr, nullptr);
  }
};

}  // namespace

TEST_F(LocalPlayerDataTest, SaveFilesAreIndentedRecordJsonEndingInALineBreak) {
  auto player = NewPlayer();
  Fill(*Alpha(*player).record);
  Beta(*player).record->gachaTimes = 2;
  SaveNow(*player);

  EXPECT_EQ(LnF::Game::LocalPlayerDataSaver::SavePath(), persistent.path().string() + "/Save/");
  // The whole text is compared, so key order, indentation and the final line break all count.
  EXPECT_EQ(ReadText(Persistent("Save/Alpha.json")), ReadText(std::filesystem::path(LNF_TEST_DATA_DIR) / "save_alpha.json"));
  EXPECT_EQ(ReadText(Persistent("Save/Beta.json")), "{\n  \"gachaTimes\": 2\n}\n");
}

TEST_F(LocalPlayerDataTest, ARoundTripThroughTheMirrorGivesTheSameRecordsAndRunsMigration) {
  auto saved = NewPlayer();
  Fill(*Alpha(*saved).record);
  Beta(*saved).record->gachaTimes = 4;
  SaveNow(*saved);

  // A second player with fresh proxies, so the values checked below can only have come from the
  // files.
  auto loaded = NewPlayer();
  LoadOffline(loaded);
  const SampleSave& save = *Alpha(*loaded).record;
  EXPECT_EQ(save.currentEnergy, 300);
  EXPECT_TRUE(save.freeEnergyBought);
  EXPECT_FALSE(save.petName);
  EXPECT_EQ(*save.unlocked, (std::vector<int32_t>{3, 1}));
  // Fill set two entries, "S01E02" and "Payer"; only the one with a value comes back.
  ASSERT_EQ(save.records->size(), 1u) << "a none entry is left out on reading";
  EXPECT_EQ(*save.records->Find("S01E02"), "1");
  // The list went out with two elements and returns with one. Positions in such a list are
  // therefore not stable: an element after a none one moves forward on reading.
  ASSERT_EQ(save.spots->size(), 1u) << "the none element is left out on reading";
  EXPECT_EQ(*save.spots->front()->name, "park");
  EXPECT_EQ(save.snapshot->scale, 1.5f);
  EXPECT_EQ(Beta(*loaded).record->gachaTimes, 4);
  EXPECT_EQ(Alpha(*loaded).migrations, 1);
  EXPECT_EQ(Beta(*loaded).migrations, 1);
  EXPECT_EQ(loaded->ProfileId(), "profile");
}

TEST_F(LocalPlayerDataTest, ADamagedSaveFileIsReportedIgnoredAndKept) {
  auto saved = NewPlayer();
  Fill(*Alpha(*saved).record);
  Beta(*saved).record->gachaTimes = 4;
  SaveNow(*saved);
  // The intact text is the source of the first damaged case, and it is read only after SaveNow has
  // waited for the file.
  const std::string full = ReadText(Persistent("Save/Alpha.json"));

  // Four different faults: JSON cut off half way, an empty file, valid JSON that is an array
  // instead of an object, and an object whose field has the wrong type.
  const std::string damaged[] = {full.substr(0, full.size() / 2), "", "[1, 2]", "{\"currentEnergy\": \"lots\"}"};
  for (const auto& text : damaged) {
    SCOPED_TRACE(text);
    // A capture for each case, so an error logged for an earlier text cannot satisfy the check of
    // a later one.
    engine::test::LogCapture caseLog;
    ASSERT_TRUE(engine::File::WriteAllAtomic(Persistent("Save/Alpha.json"), text));
    auto loaded = NewPlayer();
    ASSERT_NO_THROW(LoadOffline(loaded));

    // Fill saved 300, so 0 shows that nothing of the damaged record was taken over.
    EXPECT_EQ(Alpha(*loaded).record->currentEnergy, 0) << "a new record in its place";
    // Beta's file is intact and must still load: a fault stays with its own key.
    EXPECT_EQ(Beta(*loaded).record->gachaTimes, 4);
    EXPECT_TRUE(caseLog.Contains(LogLevel::Error, "Alpha"));
    EXPECT_EQ(ReadText(Persistent("Save/Alpha.json")), text) << "loading never rewrites a save";
  }
}

TEST_F(LocalPlayerDataTest, ProxiesWithoutAFileKeepTheirNewRecords) {
  auto saved = NewPlayer();
  Beta(*saved).record->gachaTimes = 9;
  SaveNow(*saved);
  // The save wrote both files, as both proxies hold a record, so Alpha's has to be removed to get
  // the case of a missing one.
  std::filesystem::remove(Persistent("Save/Alpha.json"));

  auto loaded = NewPlayer();
  LoadOffline(loaded);
  EXPECT_EQ(Beta(*loaded).record->gachaTimes, 9);
  EXPECT_EQ(Alpha(*loaded).record->currentEnergy, 0);
  // Migration runs for a proxy without a file too, not just for those that were read.
  EXPECT_EQ(Alpha(*loaded).migrations, 1);

  std::shared_ptr<PlayerData> none;
  // A null player is a mistake of the caller and throws, unlike a bad or missing file, which the
  // load gets over.
  EXPECT_THROW(LoadOffline(none), std::invalid_argument);
}

TEST_F(LocalPlayerDataTest, AFileThatCannotBeWrittenIsLoggedAndTheOthersAreStillWritten) {
  // Puts a directory where the file should go. With an entry inside, it can neither be replaced by
  // a renamed file nor removed as an empty directory, so writing Alpha must fail.
  std::filesystem::create_directories(Persistent("Save/Alpha.json/blocker"));
  auto player = NewPlayer();
  Beta(*player).record->gachaTimes = 1;
  // The failure is reported in the log alone; neither Save nor Flush may throw because of it.
  ASSERT_NO_THROW(SaveNow(*player));

  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to save local data:"));
  EXPECT_EQ(ReadText(Persistent("Save/Beta.json")), "{\n  \"gachaTimes\": 1\n}\n");
}

TEST_F(LocalPlayerDataTest, AnUnchangedRecordIsNotWrittenAgainButAFileThatIsNoLongerOursIs) {
  // Tells whether a file was written again. The saver replaces a file with a new one, which has
  // another inode number, so an equal number means the file was left alone. Comparing the text
  // could not show this, since a needless rewrite gives the same text.
  auto inode = [&](const char* name) {
    struct stat file {};
    EXPECT_EQ(::stat(Persistent(name).c_str(), &file), 0) << name;
    return file.st_ino;
  };
  auto player = NewPlayer();
  Beta(*player).record->gachaTimes = 1;
  SaveNow(*player);
  const auto alpha = inode("Save/Alpha.json");
  const auto beta = inode("Save/Beta.json");

  // Only Beta changes between the two saves, so the pair of checks below covers both outcomes in
  // one save.
  Beta(*player).record->gachaTimes = 2;
  SaveNow(*player);
  EXPECT_EQ(inode("Save/Alpha.json"), alpha) << "unchanged: left as it was";
  EXPECT_NE(inode("Save/Beta.json"), beta) << "changed: replaced";
  EXPECT_EQ(ReadText(Persistent("Save/Beta.json")), "{\n  \"gachaTimes\": 2\n}\n");

  // Files changed behind the saver's back are its own again on the next save.
  ASSERT_TRUE(engine::File::WriteAllAtomic(Persistent("Save/Beta.json"), "{}"));
  // Neither record has changed since the last save, so comparing records alone would skip both
  // files. The saver must also notice that the file on disk has other content, as with Beta, or is
  // gone, as with Alpha.
  std::filesystem::remove(Persistent("Save/Alpha.json"));
  SaveNow(*player);
  EXPECT_EQ(ReadText(Persistent("Save/Beta.json")), "{\n  \"gachaTimes\": 2\n}\n");
  EXPECT_TRUE(std::filesystem::exists(Persistent("Save/Alpha.json")));

  // The same with the whole folder gone: the next save has to create it again before it can write
  // the files.
  std::filesystem::remove_all(Persistent("Save"));
  SaveNow(*player);
  EXPECT_EQ(ReadText(Persistent("Save/Beta.json")), "{\n  \"gachaTimes\": 2\n}\n");
  EXPECT_TRUE(std::filesystem::exists(Persistent("Save/Alpha.json")));
}

TEST_F(LocalPlayerDataTest, AProxyWithoutRecordWritesNoFile) {
  auto player = NewPlayer();
  // With no record there is nothing to write for Alpha. Its file is not created at all, and Beta's
  // is written as usual.
  Alpha(*player).record = nullptr;
  SaveNow(*player);
  EXPECT_FALSE(std::filesystem::exists(Persistent("Save/Alpha.json")));
  EXPECT_TRUE(std::filesystem::exists(Persistent("Save/Beta.json")));
}

namespace {

// The offline start over the game's own factory and shipped configuration.
class ShippedSaveLoadTest : public savetest::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // With the game's factory, the keys in use are names such as PlayerSave and PlayerAlbum, which
    // the fixture files have to match.
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
  }
  void TearDown() override {
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(nullptr);
    DataFolderTest::TearDown();
  }
};

// A save whose "s_v" is beyond 32 bits and a progression in season 0 (no such
// episode, so its post-load refuses it) once stopped the start; each is now
// logged with its key and replaced by a new record, and the others load.
TEST_F(ShippedSaveLoadTest, DamagedSavesOfTheGameAreLoggedAndSkipped) {
  // The fixtures are copied into the test's own folder, so the loader works on the copies and the
  // originals stay available for the comparison at the end.
  const auto fixtures = std::filesystem::path(LNF_TEST_DATA_DIR) / "damaged_saves";
  std::filesystem::create_directories(Persistent("Save"));
  for (const auto& entry : std::filesystem::directory_iterator(fixtures))
    std::filesystem::copy_file(entry.path(), Persistent("Save") / entry.path().filename());

  // The real configuration is needed here, because the progression's check after loading looks up
  // its season and episode in it.
  auto configs = shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json");
  auto player = std::make_shared<PlayerData>(configs);
  ASSERT_NO_THROW(LnF::Game::LocalPlayerDataLoader().LoadOfflinePlayerData(player, "profile", nullptr, nullptr));

  // The album is the save that must come through: its count is read from the file although two
  // others are refused.
  EXPECT_EQ(LnF::Game::Data::PlayerAlbumProxyExtension::GetPlayerAlbum(*player)->inviteFriendsCount(), 3);
  auto progression = LnF::Game::Data::PlayerProgressionProxyExtension::GetPlayerProgression(*player);
  // It is 1, not the 0 of the damaged file, so the refused position did not stay behind.
  EXPECT_EQ(progression->currentSeason(), 1);
  EXPECT_FALSE(progression->petName()) << "a new record, not the damaged one";
  // A load does not run the setup of a new player, so the replacement record starts with 0 energy
  // and not with the daily maximum.
  EXPECT_EQ(LnF::Game::Data::PlayerSaveProxyExtension::GetPlayerSave(*player)->currentEnergy(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Local save PlayerProgression is unreadable and is ignored"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Local save PlayerSave is unreadable and is ignored"));
  // No error may name the album, which shows that the log reports just the keys that failed.
  EXPECT_FALSE(log.Contains(LogLevel::Error, "Local save PlayerAlbum"));
  EXPECT_EQ(ReadText(Persistent("Save/PlayerProgression.json")), ReadText(fixtures / "PlayerProgression.json"))
      << "loading never rewrites a save";
}

}  // namespace
