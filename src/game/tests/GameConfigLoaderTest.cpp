// The configuration start-up load (shipped document, then a newer cache), the
// server download and the cache it writes.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "engine/io/SaveWriter.h"
#include "engine/json/JsonValue.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/config/GameConfigDTO.h"
#include "game/config/AlbumConfig.h"
#include "game/config/PlayerConfig.h"
#include "game/config/StoryConfig.h"
#include "game/save/GameConfigLoader.h"
#include "SaveTestSupport.h"

using engine::LogLevel;
using engine::json::JsonValue;
using LnF::Game::GameConfigLoader;
using LnF::Game::Config::AlbumConfig;
using LnF::Game::Config::PlayerConfig;

namespace {

// Builds a document in the shipped layout. The outer "version" is the number of the format, while
// the inner one, under "game", is the quoted configuration version that is compared with the
// cache's. The arguments are spliced in without escaping, so items must already be JSON objects
// joined by commas, as in PlayerItem(5) + "," + PlayerItem(6).
std::string Document(const std::string& version, const std::string& items, int format = 1) {
  return "{\"version\":" + std::to_string(format) + ",\"game\":{\"version\":\"" + version +
         "\",\"conf\":[{\"tag\":\"default\",\"json_outputs\":[" + items + "]}]}}";
}

// One entry for the json_outputs list of Document. The ref_key is fixed, so two of these in one
// document make a repeated key.
std::string PlayerItem(int startEnergy) {
  return "{\"config_key\":\"Player\",\"ref_key\":\"Player\",\"json_output\":{\"startEnergy\":" +
         std::to_string(startEnergy) + "}}";
}

// The cache has a flatter layout than the shipped document: the version sits at the top, and each
// entry uses Key, JsonObject and Signature instead of config_key, ref_key and json_output.
std::string CacheWithPlayer(const std::string& version, int startEnergy) {
  return "{\"version\":\"" + version + "\",\"tag\":\"t\",\"configs\":[{\"Key\":\"Player\",\"JsonObject\":{\"startEnergy\":" +
         std::to_string(startEnergy) + "},\"Signature\":\"s\"}]}";
}

// The text is captured by value, so the reader stays valid after the temporary string passed in is
// gone. The requested name is ignored, and the same text comes back whichever document the loader
// asks for.
GameConfigLoader::Reader Serving(const std::string& text) {
  return [text](const std::string&) { return text; };
}

// The probe for which source won: each test gives its sources different startEnergy values and
// reads back the one in force. It dereferences the collection unchecked, so the loader must have
// run LoadFromLocalSave first.
int StartEnergy(const GameConfigLoader& loader) {
  return loader.GameConfigCollection()->GetConfig<PlayerConfig>("Player")->startEnergy;
}

// Computes the expected signature straight through OpenSSL, so the check does not lean on the
// game's own hashing code. An MD5 digest has 16 bytes, which gives 32 lower-case hex digits.
std::string OpenSslHmacMd5(const std::string& key, const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), digest, &length);
  std::string hex;
  // Room for two hex digits and the terminating null that snprintf writes.
  char byte[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", digest[i]);
    hex += byte;
  }
  return hex;
}

class GameConfigLoaderTest : public savetest::DataFolderTest {
 protected:
  // Replaces any cache already there, so a loop can call it once per case. A failed ASSERT inside
  // a helper returns from the helper alone; the calling test carries on and is still marked as
  // failed.
  void WriteCache(const std::string& text) {
    ASSERT_TRUE(engine::File::WriteAllAtomic(Persistent("GameConfig/config_cache.json"), text));
  }
};

}  // namespace

// No cache is written here, so the two stages can be told apart by their log lines: the cache
// stage warns and names the file it could not read, while the shipped stage must stay silent. The
// missing file does not disturb what the shipped document supplied.
TEST_F(GameConfigLoaderTest, FirstStartWithoutCacheLoadsTheShippedDocumentFromTheReadOnlyFolder) {
  GameConfigLoader loader;
  loader.LoadFromLocalSave(false, &GameConfigLoader::ReadShippedDocument);

  ASSERT_TRUE(loader.GetGameConfigCollection());
  EXPECT_EQ(StartEnergy(loader), 100);
  auto story = loader.GameConfigCollection()->GetConfig<LnF::Game::Config::StoryConfig>("Story");
  ASSERT_TRUE(story && story->seasons);
  EXPECT_FALSE(story->seasons->empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "load localsave config error"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "config_cache.json"));
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "load asset config error"));
}

// The shipped document carries startEnergy 1 and the cache 7, so the expected number says which
// one is in force. For 9 against 12, a text comparison would put "12" first and keep 1; the
// integer comparison must give 7.
TEST_F(GameConfigLoaderTest, TheCacheIsAppliedOnlyWhenItsVersionIsALargerInteger) {
  struct Case {
    const char* name;
    const char* shipped;
    const char* cache;
    int expected;
  } cases[] = {
      {"12 over 9, though it sorts first as text", "9", "12", 7},
      {"10 over 9", "9", "10", 7},
      {"equal versions", "12", "12", 1},
      {"older cache", "12", "9", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCache(CacheWithPlayer(c.cache, 7));
    // A new loader for each case, because a second LoadFromLocalSave on the same one loads
    // nothing.
    GameConfigLoader loader;
    loader.LoadFromLocalSave(false, Serving(Document(c.shipped, PlayerItem(1))));
    EXPECT_EQ(StartEnergy(loader), c.expected);
  }
  // Passing over an older or equal cache is a normal outcome, so none of the four cases may log
  // the warning that a damaged cache does.
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "load localsave config error"));
}

// The cache can be read here but its version is no number. The comparison then counts as "not
// newer", so 1 stays rather than the cache's 7, and the log line quotes the cache's version before
// the shipped one.
TEST_F(GameConfigLoaderTest, ANonNumericVersionIsLoggedCacheFirstAndKeepsTheShippedConfiguration) {
  WriteCache(CacheWithPlayer("abc", 7));
  GameConfigLoader loader;
  loader.LoadFromLocalSave(false, Serving(Document("9", PlayerItem(1))));

  EXPECT_EQ(StartEnergy(loader), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot compare version 'abc' >? '9'"));
}

// Blanks around the number and a leading plus are accepted, as " 9 " to "+10" shows. 2147483648 is
// one above the largest signed 32-bit value, so it fails to parse instead of wrapping. Exponents
// and hex forms fail as well.
TEST_F(GameConfigLoaderTest, VersionComparisonIsOverSigned32BitDecimalText) {
  struct Case {
    const char* old;
    const char* candidate;
    bool newer;
  } cases[] = {
      {"9", "12", true},      {"12", "9", false},         {"9", "9", false},   {" 9 ", "+10", true},
      {"-3", "-2", true},     {"9", "2147483648", false}, {"9", "", false},    {"", "9", false},
      {"9", "1e2", false},    {"9", "0x10", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.old) + " -> " + c.candidate);
    // A side that cannot be parsed makes the answer false, whichever side it is: an unreadable old
    // version does not make 9 newer.
    EXPECT_EQ(GameConfigLoader::IsConfigVersionNewer(std::string(c.old), std::string(c.candidate)), c.newer);
  }
  // An absent old version is treated like an unreadable one, so a candidate does not win by
  // default.
  EXPECT_FALSE(GameConfigLoader::IsConfigVersionNewer(std::nullopt, std::string("9")));
}

// Two entries for Player are no error; they are taken in document order, so 6 replaces 5.
TEST_F(GameConfigLoaderTest, ARepeatedRefKeyLoadsTheLaterBody) {
  GameConfigLoader loader;
  loader.LoadFromLocalSave(true, Serving(Document("1", PlayerItem(5) + "," + PlayerItem(6))));
  EXPECT_EQ(StartEnergy(loader), 6);
}

// The cache has version 99 and would win against the documents' version 1, yet its 7 must not show
// up: without an accepted shipped document there is nothing for the cache to be newer than.
TEST_F(GameConfigLoaderTest, ARefusedShippedDocumentLeavesDefaultsAndBlocksTheCache) {
  struct Case {
    const char* name;
    // Holds a string rather than a pointer because the documents are assembled at run time. The
    // truncated one keeps 40 characters, which ends it right after the letters conf, inside a
    // member name.
    std::string document;
    const char* message;
  } cases[] = {
      {"format version 2", Document("1", PlayerItem(5), 2), "Can't support ConfigFormatVersion 2"},
      {"no set", R"({"version":1,"game":{"version":"1","conf":[]}})", "Game Config should has at least one config set!"},
      {"no game", R"({"version":1})", "Game Config should has at least one config set!"},
      {"item without ref_key", Document("1", R"({"config_key":"Player","json_output":{}})"), "without ref_key"},
      {"truncated text", Document("1", PlayerItem(5)).substr(0, 40), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A capture for each case, so that a message logged by an earlier case cannot satisfy the
    // checks of a later one.
    engine::test::LogCapture caseLog;
    WriteCache(CacheWithPlayer("99", 7));
    GameConfigLoader loader;
    loader.LoadFromLocalSave(false, Serving(c.document));

    // The default is read from a fresh PlayerConfig instead of being written as a number, so the
    // test survives a change of that default.
    EXPECT_EQ(StartEnergy(loader), PlayerConfig().startEnergy);
    EXPECT_TRUE(caseLog.Contains(LogLevel::Warning, "load asset config error"));
    EXPECT_TRUE(caseLog.Contains(LogLevel::Error, c.message));
    EXPECT_TRUE(caseLog.Contains(LogLevel::Warning, "load localsave config error"));
  }
}

// Neither a null reader nor a document that cannot be read lets an exception out, and in both
// cases the loader still ends with a collection.
TEST_F(GameConfigLoaderTest, AMissingReaderOrDocumentIsLoggedAndTheStartGoesOn) {
  GameConfigLoader withoutReader;
  withoutReader.LoadFromLocalSave(false, nullptr);
  EXPECT_TRUE(withoutReader.GetGameConfigCollection());

  GameConfigLoader missing;
  missing.LoadFromLocalSave(true, &GameConfigLoader::ReadShippedDocument);  // no config_offline is shipped
  ASSERT_TRUE(missing.GetGameConfigCollection());
  EXPECT_EQ(StartEnergy(missing), PlayerConfig().startEnergy);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "config_offline.json"));
}

TEST_F(GameConfigLoaderTest, ADamagedCacheIsReportedAndNoneOfItIsApplied) {
  // The Album entry is valid and comes before the broken Player entry. A loader that applied
  // entries as it read them would have stored scene s1 by the time it met "many".
  const std::string partlyBad =
      R"({"version":"12","tag":"","configs":[)"
      R"({"Key":"Album","JsonObject":{"secretScenes":[{"secretSceneId":"s1","unlockType":0,"unlockParam":3}]}},)"
      R"({"Key":"Player","JsonObject":{"startEnergy":"many"}}]})";
  // Three kinds of damage: text cut after 30 characters, a value of the wrong type, and no configs
  // list. Their version 12 is above the shipped 9, so the version alone would not have kept them
  // out.
  const std::string cases[] = {CacheWithPlayer("12", 7).substr(0, 30), partlyBad, R"({"version":"12"})"};
  for (const auto& cache : cases) {
    SCOPED_TRACE(cache);
    engine::test::LogCapture caseLog;
    WriteCache(cache);
    GameConfigLoader loader;
    loader.LoadFromLocalSave(false, Serving(Document("9", PlayerItem(1))));

    EXPECT_EQ(StartEnergy(loader), 1);
    // The shipped document names Player alone, so Album should be at its defaults; a scene here
    // would mean that part of the cache had been applied.
    auto album = loader.GameConfigCollection()->GetConfig<AlbumConfig>("Album");
    ASSERT_TRUE(album->secretScenes);
    EXPECT_TRUE(album->secretScenes->empty());
    EXPECT_TRUE(caseLog.Contains(LogLevel::Warning, "load localsave config error"));
  }
}

TEST_F(GameConfigLoaderTest, OnlyTheFirstStartUpLoadOfARunLoads) {
  GameConfigLoader loader;
  loader.LoadFromLocalSave(true, Serving(Document("1", PlayerItem(5))));
  auto first = loader.GetGameConfigCollection();
  loader.LoadFromLocalSave(true, Serving(Document("1", PlayerItem(6))));
  // Compares the pointers, so even a reload that produced equal content would fail.
  EXPECT_EQ(loader.GetGameConfigCollection(), first);
  EXPECT_EQ(StartEnergy(loader), 5);
}

TEST_F(GameConfigLoaderTest, ALoginWithoutConfigurationsRewritesTheWholeCache) {
  GameConfigLoader loader;
  loader.LoadFromLocalSave(true, Serving(Document("1", PlayerItem(5))));
  // An empty list brings no new configuration, yet the new version and tag must still reach the
  // cache, together with the bodies loaded before.
  loader.LoadFromGameServer(std::vector<std::shared_ptr<Kestrix::BaseGame::GameConfigDTO>>{}, std::string("12"),
                            std::string("whale"));

  engine::SaveWriter::Shared().Flush();  // the cache is written on the save writer's thread
  std::string text;
  ASSERT_TRUE(engine::File::ReadAll(Persistent("GameConfig/config_cache.json"), text));
  EXPECT_EQ(text.find('\n'), std::string::npos) << "compact";
  auto cache = JsonValue::Parse(text);
  ASSERT_EQ(cache.Members().size(), 3u);
  EXPECT_EQ(cache.Members()[0].name, "version");
  EXPECT_EQ(cache.Find("version")->AsString(), "12");
  EXPECT_EQ(cache.Find("tag")->AsString(), "whale");
  std::vector<std::string> keys;
  const std::string signatureKey = Kestrix::BaseGame::DeploymentSettings::Current()->ConfigSignatureKey();
  for (const auto& config : cache.Find("configs")->Items()) {
    ASSERT_TRUE(config.Find("Key") && config.Find("JsonObject") && config.Find("Signature"));
    const std::string key = config.Find("Key")->AsString();
    keys.push_back(key);
    // The signature covers the text ToJson gives for the loaded object, keyed with the
    // deployment's signature key. A change to how a configuration is serialised therefore changes
    // its signature too.
    EXPECT_EQ(config.Find("Signature")->AsString(),
              OpenSslHmacMd5(signatureKey, loader.GameConfigCollection()->GetConfig(key)->ToJson()));
  }
  // The document held Player alone, yet all these kinds are written, in alphabetical order. That
  // order puts Player at index 5, which the next check relies on.
  EXPECT_EQ(keys, (std::vector<std::string>{"Album", "Collection", "Earlybird", "Item", "MiniGame", "Player",
                                            "SensitiveWord", "Story"}));
  EXPECT_EQ(cache.Find("configs")->Items()[5].Find("JsonObject")->Find("startEnergy")->AsInt64(), 5);

  // The next run takes it over an older shipped document.
  GameConfigLoader nextRun;
  // Closes the circle: the file just written must be readable by the loader. Its version 12 beats
  // 11, so 5 comes back instead of the shipped 1.
  nextRun.LoadFromLocalSave(false, Serving(Document("11", PlayerItem(1))));
  EXPECT_EQ(StartEnergy(nextRun), 5);
}

TEST_F(GameConfigLoaderTest, TheServerConfigurationsReplaceTheirKeysOnly) {
  GameConfigLoader loader;
  loader.LoadFromLocalSave(true, Serving(Document("1", PlayerItem(5))));
  auto dto = std::make_shared<Kestrix::BaseGame::GameConfigDTO>();
  dto->Key = "Player";
  auto config = std::make_shared<PlayerConfig>();
  config->startEnergy = 42;
  config->ConfigKey = "Player";
  dto->GameConfig = config;
  // Kept from before the server load, so the comparison below shows that Album is still the same
  // object and was not rebuilt.
  auto album = loader.GameConfigCollection()->GetConfig("Album");

  loader.LoadFromGameServer(std::vector{dto}, std::string("3"), std::string(""));
  EXPECT_EQ(StartEnergy(loader), 42);
  EXPECT_EQ(loader.GameConfigCollection()->GetConfig("Album"), album);
  engine::SaveWriter::Shared().Flush();
  EXPECT_TRUE(engine::File::Exists(Persistent("GameConfig/config_cache.json")));
}

TEST_F(GameConfigLoaderTest, AnUnwritableCacheIsLoggedAndTheLoginGoesOn) {
  // A folder where the cache file belongs cannot be replaced by a file.
  std::filesystem::create_directories(Persistent("GameConfig/config_cache.json/blocker"));
  GameConfigLoader loader;
  loader.LoadFromLocalSave(true, Serving(Document("1", PlayerItem(5))));
  // The write happens on the save writer's thread, so its failure cannot surface here as an
  // exception; it shows in the log once Flush has waited for it.
  EXPECT_NO_THROW(loader.SaveToLocalSave(std::string("2"), std::string("")));
  engine::SaveWriter::Shared().Flush();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "save config error"));
  EXPECT_TRUE(std::filesystem::is_directory(Persistent("GameConfig/config_cache.json")));

  GameConfigLoader neverLoaded;
  // A server load merges into an existing collection, so calling it before LoadFromLocalSave is a
  // usage error and throws, unlike the input errors above, which are logged.
  EXPECT_THROW(neverLoaded.LoadFromGameServer(std::nullopt, std::string("1"), std::string("")), std::logic_error);
}
