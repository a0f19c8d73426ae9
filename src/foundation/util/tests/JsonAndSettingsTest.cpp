/*
 * Covers three helpers: JSON arrays, project settings read from files, and the delegate that
 * passes shared log lines to the engine log. The KX_PLAIN_CLASS blocks tie JSON keys to fields,
 * and both the array helper and the settings loader are tested through them. A loaded settings
 * object is kept per class, so the loading test and the failure test each use a settings class of
 * their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/tests/TestSupport.h"
#include "foundation/plainjson/PlainJsonRegistration.h"
#include "foundation/base/ShareLog.h"
#include "foundation/util/helpers/CustomProjectSettings.h"
#include "foundation/util/helpers/JsonUtilityHelper.h"
#include "foundation/util/helpers/LocalIShareLogDelegate.h"

namespace settingstest {

using Kestrix::BaseGame::Nullable;

struct Product : Kestrix::BaseGame::SerializableDataBase {
  Nullable<std::string> productId;
  int32_t price = 0;
};

// The class passes itself to its base, which finds the file by the class name. The initial values
// below hold for keys the file leaves out.
struct StoryToolSettings : Framework::Utils::CustomProjectSettings<StoryToolSettings> {
  Nullable<std::string> highlightColor = std::string("#0000FFFF");
  float typingSpeed = 30;
  // Not mapped to a JSON key, so it purely counts how often the post-load hook ran.
  int postLoads = 0;

 protected:
  void OnPostLoad() override { ++postLoads; }
};

struct BrokenSettings : Framework::Utils::CustomProjectSettings<BrokenSettings> {
  int32_t value = 0;
};

}  // namespace settingstest

KX_PLAIN_CLASS(settingstest::Product) {
  KX_PLAIN("productId", productId);
  KX_PLAIN("price", price);
}
KX_PLAIN_CLASS(settingstest::StoryToolSettings) {
  KX_PLAIN("highlightColor", highlightColor);
  KX_PLAIN("typingSpeed", typingSpeed);
}
KX_PLAIN_CLASS(settingstest::BrokenSettings) { KX_PLAIN("value", value); }

namespace settingstest {

using Framework::Utils::JsonUtilityHelper;

TEST(JsonUtilityHelperTest, WritesAndReadsArraysWrappedInAnObject) {
  EXPECT_EQ(JsonUtilityHelper::ToJsonArray(std::vector<int32_t>{1, 2, 3}), "{\"array\":[1,2,3]}");
  auto product = std::make_shared<Product>();
  product->productId = "energy_pack";
  product->price = 199;
  EXPECT_EQ(JsonUtilityHelper::ToJsonArray(std::vector<std::shared_ptr<Product>>{product}),
            "{\"array\":[{\"productId\":\"energy_pack\",\"price\":199}]}");

  // The reader is given a bare array, without the "array" wrapper that ToJsonArray writes. The
  // second element has no price and keeps the default 0.
  auto products = JsonUtilityHelper::FromJsonArray<std::shared_ptr<Product>>(
      R"([{"productId":"a","price":1},{"productId":"b"}])");
  ASSERT_TRUE(products);
  ASSERT_EQ(products->size(), 2u);
  EXPECT_EQ((*products)[0]->productId, "a");
  EXPECT_EQ((*products)[1]->price, 0);
  auto numbers = JsonUtilityHelper::FromJsonArray<int32_t>("[4,5]");
  EXPECT_EQ(numbers, (std::vector<int32_t>{4, 5}));
}

TEST(JsonUtilityHelperTest, UnreadableTextIsLoggedAndGivesNothing) {
  // In turn: a cut-off array, no JSON at all, an object instead of an array, an element of the
  // wrong type, and text that closes the array early. Put inside a wrapper, the last one would
  // begin with the complete object {"array":[1]}, so a reader that stopped there would accept it.
  for (const char* text : {"[1,", "not json", "{\"x\":1}", "[\"text\"]", "[1]}, {\"y\":"}) {
    SCOPED_TRACE(text);
    // A new capture for each text, so an error logged for an earlier one cannot satisfy the check.
    engine::test::LogCapture log;
    EXPECT_FALSE(JsonUtilityHelper::FromJsonArray<int32_t>(text));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "An exception occure : "));
  }
}

class CustomProjectSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::DataFolders::SetReadOnlyData(dir.path()); }
  // The folder setting is static and would otherwise still point to this test's directory
  // afterwards.
  void TearDown() override { engine::DataFolders::SetReadOnlyData({}); }
  // A failed assertion in here ends this helper but not the test that called it.
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(engine::File::WriteAllAtomic(dir.path() / "content" / "settings" / (name + ".json"), text));
  }
  engine::test::TempDir dir;
};

TEST_F(CustomProjectSettingsTest, LoadsByClassNameOnceAndTriesAgainWhileMissing) {
  {
    engine::test::LogCapture log;
    // The miss is not remembered, which is why the same call succeeds once the file has been
    // written.
    EXPECT_EQ(StoryToolSettings::instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No settings file for \"StoryToolSettings\" was found."));
  }
  Write("StoryToolSettings", R"({"typingSpeed": 45.5})");
  auto settings = StoryToolSettings::instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_FLOAT_EQ(settings->typingSpeed, 45.5f);
  EXPECT_EQ(settings->highlightColor, "#0000FFFF");  // left out of the file: the default stays
  EXPECT_EQ(settings->postLoads, 1);
  Write("StoryToolSettings", R"({"typingSpeed": 1})");
  // With an instance already loaded, Load neither replaces it nor runs the hook again, although
  // the file has changed.
  StoryToolSettings::Load();
  EXPECT_EQ(StoryToolSettings::instance(), settings);
  EXPECT_EQ(settings->postLoads, 1);
}

TEST_F(CustomProjectSettingsTest, AnUnreadableFileIsLoggedAndLoadsNothing) {
  // A cut-off object, a value of the wrong type, and an array where an object is needed. Since no
  // failure leaves an instance behind, the next text is really read.
  for (const char* text : {"{\"value\": ", "{\"value\": \"seven\"}", "[1]"}) {
    SCOPED_TRACE(text);
    Write("BrokenSettings", text);
    engine::test::LogCapture log;
    EXPECT_EQ(BrokenSettings::instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The settings file for \"BrokenSettings\" could not be read"));
  }
}

TEST(LocalIShareLogDelegateTest, SendsEachLevelToTheEngineLog) {
  engine::test::LogCapture log;
  auto& shareLog = Kestrix::BaseGame::ShareLog::Instance();
  shareLog.Init(std::make_shared<Framework::Utils::LocalIShareLogDelegate>());
  shareLog.Debug("d line");
  shareLog.Warn("w line");
  shareLog.Error("e line");
  // The logger is a singleton that outlives the test, so the delegate is taken out again.
  shareLog.Init(nullptr);
  // Debug lines come out at the engine's Info level.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "d line"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "w line"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "e line"));
}

}  // namespace settingstest
