/*
 * Runs the localization manager against real files in a temporary folder. The fixture writes the
 * settings and the main table, and each test then calls Init to load them, after storing a
 * preference or replacing a file where its case needs that. The tests cover the choice of the
 * start language, a language switch, lookups with formatting, and a table that cannot be read.
 * Manager, settings, preferences and folders are reached through static calls and outlive a test,
 * so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/device/DeviceInfo.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tests/TestSupport.h"
#include "game/facade/DataCenter.h"
#include "game/facade/FacadeServices.h"
#include "localization/manager/LocalizableString.h"
#include "localization/manager/LocalizationManager.h"
#include "storytool/settings/FablerSettings.h"

namespace {

using Framework::LocalizableString;
using Framework::LocalizationManager;

class LocalizationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // What an earlier test loaded is dropped first, so that the next Init has to read the files
    // written below.
    Framework::FablerSettings::Unload();
    LocalizationManager::Reset();
    engine::DataFolders::SetReadOnlyData(dir.path());
    engine::DataFolders::SetPersistent(dir.path() / "persistent");
    engine::PlayerPrefs::Reload();
    std::filesystem::create_directories(dir.path() / "content" / "settings");
    std::filesystem::create_directories(dir.path() / "content" / "localization");
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(dir.path() / "content/settings/FablerSettings.json")
        << R"({"m_LocalizationFile": "localization/Main.csv", "m_SupportedLanguages": ["en", "fr"],
               "m_DefaultLanguage": "en", "m_zoomParams": [{"zoomType": "Normal"}]})";
    std::ofstream(dir.path() / "content/localization/Main.csv")
        << "KEY|en|fr\nHELLO|Hi|Salut\nENERGY|{0} energy|{0} d'énergie\nBROKEN|a {1} b|a {1} b\nBRACE|x { y|x { y\n";
  }
  void TearDown() override {
    LocalizationManager::Reset();
    Framework::FablerSettings::Unload();
    engine::DeviceInfo::Reset();
    engine::PlayerPrefs::Reload();
    engine::DataFolders::SetReadOnlyData({});
    engine::DataFolders::SetPersistent({});
  }
  // Built before SetUp and destroyed after TearDown, so its path is valid in both.
  engine::test::TempDir dir;
};

// A stored language counts only if the settings list it; next comes the device's language under
// the same condition, then the default. With en and fr listed, a stored "de" on a French device
// gives "fr", and "xx" on a Japanese one gives "en".
TEST_F(LocalizationManagerTest, TheStartLanguageComesFromThePreferenceTheSystemOrTheDefault) {
  const struct {
    const char* name;
    const char* stored;  // "lang", or null
    const char* system;
    const char* expected;
  } cases[] = {
      {"stored and listed", "fr", "English", "fr"},
      {"stored but not listed", "de", "French", "fr"},
      {"nothing stored", nullptr, "French", "fr"},
      {"system not listed", nullptr, "Spanish", "en"},
      {"neither listed", "xx", "Japanese", "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset and the emptied preferences, a case would see the language that the one
    // before it chose or stored.
    LocalizationManager::Reset();
    engine::PlayerPrefs::DeleteAll();
    if (c.stored) engine::PlayerPrefs::SetString("lang", c.stored);
    std::ofstream(dir.path() / "device.json") << std::string(R"({"system_language": ")") + c.system + "\"}";
    engine::DeviceInfo::Load(dir.path() / "device.json");
    EXPECT_EQ(LocalizationManager::Init().currentLanguage(), c.expected);
    EXPECT_EQ(Lanternfall::Data::DataCenter::CurrentLanguage(), c.expected);
  }
}

TEST_F(LocalizationManagerTest, ASwitchReloadsTheTablesInOrderRaisesTheEventAndSavesTheChoice) {
  engine::PlayerPrefs::SetString("lang", "en");
  LocalizationManager::Init();
  LocalizationManager::LoadAdditionalLoacalizationString("ui", "KEY|en|fr\nHELLO|Hello|Bonjour\nUI|Menu|Menu fr\n");
  LocalizationManager::LoadAdditionalLoacalizationString("late", "KEY|en|fr\nUI|Late menu|Menu tardif\n");
  // An additional table is laid over the loaded texts at once, without waiting for a switch.
  EXPECT_EQ(LocalizationManager::GetLocalizedString(std::string("UI")), std::optional<std::string>("Late menu"));
  // Stored again: its texts win now, and it keeps its place before "late" for the next switch.
  LocalizationManager::LoadAdditionalLoacalizationString("ui", "KEY|en|fr\nHELLO|Hello!|Bonjour !\nUI|Menu!|Menu !\n");
  EXPECT_EQ(LocalizationManager::GetLocalizedString(std::string("UI")), std::optional<std::string>("Menu!"));
  std::vector<std::string> heard;
  auto token = LocalizationManager::onLanguageChanged().Add([&](const std::string& l) { heard.push_back(l); });

  LocalizationManager::SetCurrentLanguage("fr");
  EXPECT_EQ(heard, std::vector<std::string>{"fr"});
  EXPECT_EQ(LocalizationManager::GetLocalizedString(std::string("HELLO")), std::optional<std::string>("Bonjour !"));
  // The switch lays the tables down again as main, ui, late, and the last text for an id wins.
  // HELLO goes from "Salut" to "Bonjour !", while UI goes from "Menu !" to "Menu tardif", although
  // ui had won just before the switch.
  EXPECT_EQ(LocalizationManager::GetLocalizedString(std::string("UI")), std::optional<std::string>("Menu tardif"));
  // The switch has to save the preferences itself, since the test never does.
  EXPECT_FALSE(engine::PlayerPrefs::HasUnsavedChanges());
  EXPECT_EQ(engine::PlayerPrefs::GetString("lang"), "fr");

  // The current language again: no event, no preference written.
  engine::PlayerPrefs::SetString("lang", "marker");
  LocalizationManager::SetCurrentLanguage("fr");
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(engine::PlayerPrefs::GetString("lang"), "marker");
  // The listener refers to the local vector heard, so it has to be removed before the test
  // returns.
  LocalizationManager::onLanguageChanged().Remove(token);
}

TEST_F(LocalizationManagerTest, LookupsAndFormatting) {
  engine::PlayerPrefs::SetString("lang", "en");
  LocalizationManager::Init();
  EXPECT_EQ(LocalizationManager::GetLocalizedString(std::string("MISSING")), std::optional<std::string>("MISSING"));
  EXPECT_EQ(LocalizationManager::GetLocalizedString(std::nullopt), std::nullopt);
  // A text that cannot be formatted is shown raw, with a warning. BROKEN asks for index 1, but a
  // single argument only fills index 0, so "a {1} b" comes back. Without arguments "{0} energy"
  // also stays raw, but there no warning is expected.
  const struct {
    const char* name;
    LocalizableString value;
    const char* text;
    bool warned;
  } cases[] = {
      {"with an argument", LocalizableString("ENERGY", {int64_t{5}}), "5 energy", false},
      {"without arguments", LocalizableString("ENERGY"), "{0} energy", false},
      {"an index without argument", LocalizableString("BROKEN", {int64_t{1}}), "a {1} b", true},
      {"a stray brace", LocalizableString("BRACE", {std::string("z")}), "x { y", true},
      {"a missing id", LocalizableString("NOPE"), "NOPE", false},
      {"no id", LocalizableString(), "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps one case's warning from counting for the next.
    engine::test::LogCapture log;
    EXPECT_EQ(c.value.localized(), c.text);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "does not format"), c.warned);
  }
  LocalizableString cleared("ENERGY", {int64_t{5}});
  cleared.ClearArguments();
  EXPECT_EQ(std::string(cleared), "{0} energy");
}

TEST_F(LocalizationManagerTest, AnUnreadableTableLoadsNothingAndIdsShowAsIds) {
  // This replaces the fixture's table before Init reads it. The one bad byte costs the whole
  // table, so even HELLO, whose key is readable, falls back to its id.
  std::ofstream(dir.path() / "content/localization/Main.csv", std::ios::trunc) << "KEY|en\nHELLO|\xFF\n";
  engine::test::LogCapture log;
  LocalizationManager::Init();
  EXPECT_EQ(LocalizationManager::GetLocalizedString(std::string("HELLO")), std::optional<std::string>("HELLO"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not UTF-8"));
  // The ISO names resolve with no table loaded; an unknown name gives an empty string, not the
  // default language.
  EXPECT_EQ(LocalizationManager::GetISOName("ChineseTraditional"), "zh-Hant");
  EXPECT_EQ(LocalizationManager::GetISOName("Klingon"), "");
}

}  // namespace
