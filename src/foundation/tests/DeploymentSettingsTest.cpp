/*
 * Exercises reading three deployment values from JSON files and keeping them as the current
 * settings. Tests write small documents under the test temp directory, or load the sample from the
 * source tree, and check the values or the error text. LoadFromFile returns the settings, while
 * LoadCurrent stores them for Current(), so the fixture clears that shared state after each test.
 */
#include "foundation/base/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

using Kestrix::BaseGame::DeploymentSettings;

namespace {

// The lengths of these three values matter: 14, 14 and 26 characters are the sizes the settings
// accept.
const std::string kSalt = "Aa1Bb2Cc3Dd4Ee";
const std::string kDeviceKey = "Ff5Gg6Hh7Ii8Jj";
const std::string kSignatureKey = "Kk9Ll0MmNnOoPpQqRrSsTtUuVv";

// Values are joined in without escaping, so a caller can pass a JSON escape on purpose, as the
// control character case does with its tab.
std::string Document(const std::string& salt, const std::string& deviceKey, const std::string& signatureKey) {
  return "{\"request_salt\":\"" + salt + "\",\"device_id_key\":\"" + deviceKey +
         "\",\"config_signature_key\":\"" + signatureKey + "\"}";
}

class DeploymentSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& content) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "deployment_settings_test";
    std::filesystem::create_directories(dir);
    auto path = dir / name;
    // The temporary stream closes at the end of this statement, so the content is written out
    // before a test opens the path.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  void TearDown() override { DeploymentSettings::ClearCurrent(); }
};

}  // namespace

TEST_F(DeploymentSettingsTest, SampleContentFileLoads) {
  auto settings = DeploymentSettings::LoadFromFile(std::filesystem::path(LNF_SOURCE_DIR) /
                                                   "content/settings/deployment.json");
  // Only the lengths are checked, so the sample's values can change without breaking this test.
  EXPECT_EQ(settings.RequestSalt().size(), 14u);
  EXPECT_EQ(settings.DeviceIdKey().size(), 14u);
  EXPECT_EQ(settings.ConfigSignatureKey().size(), 26u);
}

TEST_F(DeploymentSettingsTest, ReadsTheThreeValues) {
  auto path = Write("good.json", Document(kSalt, kDeviceKey, kSignatureKey));
  DeploymentSettings::LoadCurrent(path);
  auto current = DeploymentSettings::Current();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->RequestSalt(), kSalt);
  EXPECT_EQ(current->DeviceIdKey(), kDeviceKey);
  EXPECT_EQ(current->ConfigSignatureKey(), kSignatureKey);
  DeploymentSettings::ClearCurrent();
  EXPECT_FALSE(DeploymentSettings::Current());
}

TEST_F(DeploymentSettingsTest, RefusesBadFilesWithClearErrorsAndNoSecrets) {
  struct Case { const char* name; std::string content; const char* error; };
  // Each bad value is built to fail one check. substr(1) cuts the 26-character key to 25 for the
  // length error, while the control character case adds a tab to that, which brings it back to 26
  // and lets it reach the character check.
  const Case cases[] = {
      {"empty", "", "not valid JSON"},
      {"truncated", "{\"request_salt\":\"" + kSalt, "not valid JSON"},
      {"array", "[1,2]", "not a JSON object"},
      {"missing key", "{\"request_salt\":\"" + kSalt + "\",\"device_id_key\":\"" + kDeviceKey + "\"}",
       "\"config_signature_key\" is missing"},
      {"number", "{\"request_salt\":12345678901234,\"device_id_key\":\"" + kDeviceKey +
                     "\",\"config_signature_key\":\"" + kSignatureKey + "\"}",
       "\"request_salt\" is not a string"},
      {"short signature key", Document(kSalt, kDeviceKey, kSignatureKey.substr(1)),
       "\"config_signature_key\" must be 26 characters long, found 25"},
      {"long salt", Document(kSalt + "X", kDeviceKey, kSignatureKey),
       "\"request_salt\" must be 14 characters long, found 15"},
      {"empty device key", Document(kSalt, "", kSignatureKey), "\"device_id_key\" must be 14 characters long, found 0"},
      // Fourteen bytes, but not ASCII.
      {"non-ASCII", Document(kSalt, "Ff5Gg6Hh7Ii8\xc3\xa9", kSignatureKey),
       "\"device_id_key\" must hold printable ASCII characters only"},
      {"control character", Document(kSalt, kDeviceKey, kSignatureKey.substr(1) + "\\t"),
       "\"config_signature_key\" must hold printable ASCII characters only"},
  };
  for (const Case& c : cases) {
    auto path = Write(std::string(c.name) + ".json", c.content);
    try {
      DeploymentSettings::LoadFromFile(path);
      // ADD_FAILURE records the failure and goes on with the remaining cases, where FAIL would
      // leave the test.
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const std::runtime_error& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.error), std::string::npos) << c.name << ": " << message;
      EXPECT_NE(message.find(path.string()), std::string::npos) << c.name << ": " << message;
      // The signature key is searched for without its first character, since two cases write it in
      // that form and a search for the full key would miss it.
      for (const std::string& secret : {kSalt, kDeviceKey, kSignatureKey.substr(1)})
        EXPECT_EQ(message.find(secret), std::string::npos) << c.name << " leaks a value: " << message;
    }
  }
}

TEST_F(DeploymentSettingsTest, RefusesAMissingFile) {
  auto path = std::filesystem::path(::testing::TempDir()) / "no_such_dir" / "deployment.json";
  try {
    DeploymentSettings::LoadFromFile(path);
    ADD_FAILURE() << "a missing file was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot open"), std::string::npos) << e.what();
  }
  EXPECT_THROW(DeploymentSettings::LoadCurrent(path), std::runtime_error);
  // Nothing was loaded earlier in this test, so a failed LoadCurrent has to leave the current
  // settings empty.
  EXPECT_FALSE(DeploymentSettings::Current());
}

TEST_F(DeploymentSettingsTest, ConstructorValidatesToo) {
  // std::invalid_argument is not a std::runtime_error, so a handler written for file errors does
  // not catch what the constructor throws.
  EXPECT_THROW(DeploymentSettings(kSalt, kDeviceKey, "short"), std::invalid_argument);
  EXPECT_NO_THROW(DeploymentSettings(kSalt, kDeviceKey, kSignatureKey));
}
