/*
 * Runs the audio data through whole loading paths. The first test reads the content folder's own
 * files and follows a volume from the settings down to the mixer parameter. The second packs
 * fixtures into an asset bundle in memory, loads it back and checks that a bank is linked to the
 * clip and bus of that same bundle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/events/EngineAudioEvent.h"
#include "audio/settings/EngineAudioManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleException.h"
#include "engine/assets/AssetBundleWriter.h"
#include "AudioLibTestSupport.h"

namespace Vantorel::Audio {
namespace {

using engine::json::JsonValue;
using test::AudioLibRig;

std::string ContentFile(const std::string& name) {
  std::string text;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns a string. On failure the text comes back empty.
  EXPECT_TRUE(engine::File::ReadAll(std::string(LNF_SOURCE_DIR) + "/content/audio/" + name, text)) << name;
  return text;
}

// A mono 16-bit WAV of n frames at 8 kHz.
std::string Wav(int frames) {
  // Two bytes a sample: 400 frames make 800 bytes, or 0.05 seconds.
  engine::test::WavBytes w;
  w.data.assign(static_cast<size_t>(frames) * 2, 0x10);
  auto bytes = w.Build();
  return std::string(bytes.begin(), bytes.end());
}

TEST(AudioBundleTest, TheContentsAudioFilesReadAndDriveTheMixer) {
  AudioLibRig rig;
  // The names have to cover the clips that the content banks refer to, as the reader refuses a
  // bank with an unknown clip.
  rig.AddClip("bgm_harbor", 0.5, 0.1f);
  rig.AddClip("bgm_low_tide", 0.5, 0.1f);
  rig.AddClip("sfx_tap", 0.05, 0.1f);
  // Comes before InitializeSettings, which needs the bus table to reach the mixer.
  rig.Initialize(ContentFile("EngineAudioGroup.json"), ContentFile("EngineAudioBanks.json"));
  auto lists = AudioAssetReader::ReadPlayListCollection(JsonValue::Parse(ContentFile("AudioPlayListCollection.json")));
  ASSERT_NE(lists->Find("harbor"), nullptr);
  EXPECT_EQ(lists->Find("harbor")->bpm, 120);
  // The rig points the data folder at a temporary one with no settings file, so the content's
  // settings are taken as the defaults, and with overWrite false nothing is saved.
  EngineAudioManager::Instance()->InitializeSettings(AudioSettings::FromJson(ContentFile("AudioSettings.json")), false);
  std::shared_ptr<engine::AudioMixer> mixer;
  ASSERT_TRUE(EngineAudioRuntime::Instance()->TryGetBus("bus:/Music", mixer));
  float music = 0;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
  // For volumes from 0.1 to 1 the dB formula shortens to 80 * log10(volume), so a volume of 0.8
  // gives about -7.75 dB. The tolerance covers float rounding.
  EXPECT_NEAR(music, 80.0 * std::log(0.8) / std::log(10.0), 1e-4);
  auto* tap = dynamic_cast<EngineAudioEvent*>(EngineAudioRuntime::Instance()->GetAudioEvent("sfx_tap"));
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->audioSource->outputAudioMixerGroup(), *rig.group->busGroups.Find("bus:/SFX"));
}

TEST(AudioBundleTest, TheBundleDecodesTheAudioTypesWithItsOwnClipsAndBusTable) {
  AudioLibRig rig;
  engine::AssetBundleWriter writer("audio");
  writer.Add("EngineAudioGroup", "EngineAudioGroup", "", test::Fixture("audio_group.json"));
  writer.Add("tap", "AudioClip", "", Wav(400));
  writer.Add("EngineAudioBanks", "EngineAudioBanks", "",
             R"({"banks":[{"name":"ui","audioDic":{"click":{"clip":"tap","bus":"bus:/SFX"}}}]})");
  writer.Add("AudioPlayListCollection", "AudioPlayListCollection", "", test::Fixture("playlists.json"));
  writer.Add("AudioSettings", "AudioSettings", "", test::Fixture("audioSettings"));
  // Sits in the same bundle as the good assets: loading the bundle must succeed, and the bad clip
  // name comes to light only when this asset is asked for.
  writer.Add("Broken", "EngineAudioBanks", "", R"({"banks":[{"audioDic":{"x":{"clip":"nowhere"}}}]})");
  auto bundle = engine::AssetBundle::LoadFromMemory(writer.Build());

  auto group = bundle->LoadAsset<EngineAudioGroup>("EngineAudioGroup");
  auto banks = bundle->LoadAsset<EngineAudioBanks>("EngineAudioBanks");
  ASSERT_NE(group, nullptr);
  ASSERT_NE(banks, nullptr);
  EngineAudioEventBase* evt = nullptr;
  ASSERT_TRUE(banks->banks.at(0)->TryGetEvent("click", evt));
  // The entry in the bundle gives no type, so this also shows that EngineAudioEvent is the
  // default.
  auto* click = dynamic_cast<EngineAudioEvent*>(evt);
  ASSERT_NE(click, nullptr);
  // Compares pointers: the bank and a direct load must share one clip object, not two decoded
  // copies.
  EXPECT_EQ(click->clip, bundle->LoadAsset<engine::AudioClip>("tap"));
  EXPECT_EQ(click->audioSource->outputAudioMixerGroup(), *group->busGroups.Find("bus:/SFX"));
  EXPECT_NE(bundle->LoadAsset<AudioPlayListCollection>("AudioPlayListCollection")->Find("Theme"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<AudioSettings>("AudioSettings")->settings.size(), 2u);
  try {
    bundle->LoadAsset<EngineAudioBanks>("Broken");
    ADD_FAILURE() << "not refused";
  } catch (const engine::AssetBundleException& e) {
    // Searches anywhere in the message, so the bundle may put its own words around the reader's
    // path and reason.
    EXPECT_NE(std::string(e.what()).find("banks[0].audioDic.x.clip: no clip 'nowhere'"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Vantorel::Audio
