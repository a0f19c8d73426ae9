#pragma once
// A read-only data folder holding the social resource texts, an engine to
// step frames in, and the log of what the social layer said.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/core/Engine.h"
#include "engine/io/DataFolders.h"
#include "engine/tests/TestSupport.h"
#include "platform/kits/PlayGamesStandIn.h"
#include "platform/social/SocialConfig.h"
#include "platform/social/SocialPlatformFactory.h"
#include "platform/social/SocialPlatformTypeExtension.h"
#include "platform/social/SocialResourceText.h"

namespace social_test {

// The texts as the sample content ships them.
inline const char* kPlatformSettings = R"({"SinaWeibo": "Vantorel.Social.MobShareSDK",
  "GameCenter": "Vantorel.Social.GameCenter", "GooglePlay": "Vantorel.Social.GooglePlay",
  "default": "Vantorel.Social.MobShareSDK"})";
inline const char* kAccountKinds = R"({"SinaWeibo": "Weibo", "GameCenter": "AppleGameCenter", "GooglePlay": "GooglePlayGame"})";

// The social settings asset decoded from a bundle written with the engine's writer.
inline std::shared_ptr<Vantorel::Social::SocialConfig> Decode(const std::string& json) {
  engine::AssetBundleWriter writer("gameconfig");
  writer.Add("SocialConfig", "Settings", "SocialConfig", json);
  return engine::AssetBundle::LoadFromMemory(writer.Build())->LoadAsset<Vantorel::Social::SocialConfig>("SocialConfig");
}

inline void WriteText(const std::string& name, const std::string& text) {
  const auto path = Vantorel::Social::SocialResourceText::PathOf(name);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
inline void RemoveText(const std::string& name) {
  std::filesystem::remove(Vantorel::Social::SocialResourceText::PathOf(name));
}
// The two texts as the sample content ships them, in the read-only data folder set now.
inline void WriteSampleTexts() {
  WriteText(Vantorel::Social::SocialPlatformFactory::SocialPlatformSettingsFile, kPlatformSettings);
  WriteText(Vantorel::Social::SocialPlatformTypeExtension::ConvertFile, kAccountKinds);
}

// The tables read and the Play Games stand-in's state are forgotten before and after.
struct SocialReset {
  SocialReset() { Reset(); }
  ~SocialReset() { Reset(); }
  static void Reset() {
    Vantorel::Social::SocialPlatformFactory::Reset();
    Vantorel::Social::SocialPlatformTypeExtension::Reset();
    Lanternfall::Platform::PlayGamesStandIn::Reset();
  }
};

class SocialFixture : public ::testing::Test {
 protected:
  SocialFixture() {
    engine::DataFolders::SetReadOnlyData(readOnly.path());
    WriteSampleTexts();
  }
  ~SocialFixture() override { engine::DataFolders::SetReadOnlyData({}); }
  bool Logged(const std::string& part) {
    for (const auto& line : log.lines())
      if (line.message.find(part) != std::string::npos) return true;
    return false;
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) runtime.Tick();
  }

  engine::test::TempDir readOnly;
  SocialReset reset;
  engine::Engine runtime;
  engine::test::LogCapture log;
};

}  // namespace social_test
