/*
 * Checks the settings from JSON file to lookup, and the default name pattern apart from them. The
 * loaded settings and the read-only data folder are process-wide, so the fixture resets both
 * around each test and points the folder at a temporary directory. A test first writes its file
 * and then calls a getter, which loads the settings on demand.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/DataFolders.h"
#include "engine/tests/TestSupport.h"
#include "storytool/settings/FablerSettings.h"
#include "storytool/settings/NamePattern.h"
#include "storytool/settings/ZoomSize.h"

namespace {

using Framework::FablerSettings;
using Framework::FablerSettingsException;

class FablerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings left loaded by an earlier test would otherwise answer in place of this test's file.
    FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData(dir.path());
    std::filesystem::create_directories(dir.path() / "content" / "settings");
  }
  void TearDown() override {
    FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData({});
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is written out before a getter reads it.
  void Write(const std::string& text) {
    std::ofstream(dir.path() / "content" / "settings" / "FablerSettings.json") << text;
  }
  engine::test::TempDir dir;
};

// One member without the outer braces, so that a test can append others. It includes Normal
// because the default zoom must name an existing preset.
const char* kPresets = R"("m_zoomParams": [
    {"zoomType": "Normal", "characterScale": 1, "characterPositionY": 0, "backgroundScale": 1},
    {"zoomType": "Close", "characterScale": 1.5, "characterPositionY": -1.25, "backgroundScale": 1.2}])";

// The file gives presets and languages alone, so the other values expected here are the built-in
// defaults.
TEST_F(FablerSettingsTest, DefaultsAndLookups) {
  Write(std::string("{") + kPresets + R"(, "m_SupportedLanguages": ["en", "zh-Hans"]})");
  EXPECT_EQ(FablerSettings::highlightColor(), "#0000FFFF");
  EXPECT_EQ(FablerSettings::dialogueMaxCharacter(), 60);
  EXPECT_EQ(FablerSettings::defaultExpression(), "Face-Normal");
  EXPECT_EQ(FablerSettings::defaultZoom(), "Normal");
  EXPECT_FLOAT_EQ(FablerSettings::unspeakerbrightness(), 0.8f);
  EXPECT_TRUE(FablerSettings::IsLanguageSupported("zh-Hans"));
  // Language codes are compared case-sensitively.
  EXPECT_FALSE(FablerSettings::IsLanguageSupported("zh-hans"));
  EXPECT_FALSE(FablerSettings::IsLanguageSupported("EN"));
  EXPECT_EQ(Framework::ZoomSize::ZoomScale("Close").x, 1.5f);
  EXPECT_EQ(Framework::ZoomSize::ZoomScaleBackground("Close").z, 1.2f);
  EXPECT_EQ(Framework::ZoomSize::ZoomPositionY("Close"), -1.25f);
  EXPECT_THROW(Framework::ZoomSize::ZoomScale("Far"), std::out_of_range);
}

TEST_F(FablerSettingsTest, TheHighlightColourIsWrittenAsUpperCaseHex) {
  Write(std::string("{") + kPresets + R"(, "m_HighlightColor": {"r": 1, "g": 0.5, "b": 0, "a": 0.2}})");
  // 0.5 * 255 = 127.5 rounds to even (128 = 0x80); 0.2 * 255 = 51 = 0x33.
  EXPECT_EQ(FablerSettings::highlightColor(), "#FF800033");
}

// Each case must both throw and log an error holding the given text. The repeated-preset case
// gives the key m_zoomParams twice, with Normal listed twice inside the second array.
TEST_F(FablerSettingsTest, ABrokenAssetIsAStartUpError) {
  const struct {
    const char* name;
    std::string text;
    const char* logged;
  } cases[] = {
      {"missing", "", "No settings file for \"FablerSettings\" was found."},
      {"not json", "{", "could not be read"},
      {"repeated preset", std::string("{") + kPresets + R"(, "m_zoomParams": [{"zoomType": "Normal"}, {"zoomType": "Normal"}]})",
       "the zoom preset \"Normal\" is given twice"},
      {"no such default zoom", std::string("{") + kPresets + R"(, "m_defaultZoom": "Wide"})", "\"Wide\" is no zoom preset"},
      {"no presets", "{}", "\"Normal\" is no zoom preset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole loop, so each case drops the previous settings and file
    // itself.
    FablerSettings::Unload();
    std::filesystem::remove(dir.path() / "content" / "settings" / "FablerSettings.json");
    // An empty text stands for a missing file.
    if (!c.text.empty()) Write(c.text);
    engine::test::LogCapture log;
    EXPECT_THROW(FablerSettings::GetInstance(), FablerSettingsException);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
  }
}

TEST(NamePatternTest, TheDefaultPatternCountsAsThePetNameHandlerDoes) {
  const std::string pattern = FablerSettings::DefaultEnterNameRegex();
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // A name may hold 16 Latin-1 characters or 8 others. Sixteen é are 32 bytes, so counting bytes
  // would fail the first case; five lanterns beyond U+FFFF count as ten others and are refused.
  // The explicit length in the last case keeps the NUL from ending the text.
  const struct {
    const char* name;
    std::string text;
    bool accepted;
  } cases[] = {
      {"16 Latin-1", repeat("\xC3\xA9", 16), true},   // é
      {"17 Latin-1", repeat("\xC3\xA9", 17), false},
      {"16 ASCII", repeat("a", 16), true},
      {"8 others", repeat("\xE7\x81\xAF", 8), true},  // 灯
      {"9 others", repeat("\xE7\x81\xAF", 9), false},
      {"4 beyond U+FFFF", repeat("\xF0\x9F\x8F\xAE", 4), true},  // 🏮, two UTF-16 units each
      {"5 beyond U+FFFF", repeat("\xF0\x9F\x8F\xAE", 5), false},
      {"empty", "", false},
      {"line break", "ab\ncd\xE7\x81\xAF", false},
      {"NUL and U+00FF", std::string("a\0\xC3\xBF", 4), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Framework::NamePattern::IsMatch(pattern, c.text), c.accepted);
  }
}

}  // namespace
