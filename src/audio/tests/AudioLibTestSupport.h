#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "audio/banks/AudioAssetReader.h"
#include "audio/playlist/AudioPlayListCollection.h"
#include "audio/runtime/EngineAudioRuntime.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/json/JsonValue.h"
#include "engine/tests/AudioTestSupport.h"
#include "engine/time/Time.h"

namespace Vantorel::Audio::test {

using engine::test::ConstantClip;
using engine::test::LogCapture;

inline std::string Fixture(const std::string& name) {
  std::string text;
  EXPECT_TRUE(engine::File::ReadAll(std::string(LNF_TEST_DATA_DIR) + "/" + name, text)) << name;
  return text;
}

inline engine::json::JsonValue FixtureJson(const std::string& name) {
  return engine::json::JsonValue::Parse(Fixture(name));
}

// 64 frames a second and 750-frame blocks at 48 kHz: a frame is one block, so game
// time and the audio clock move in step and every second is exactly 48000 samples.
class AudioLibRig : public engine::test::AudioRig {
 public:
  static constexpr double kFrame = 1.0 / 64;
  static constexpr int kRate = 48000;

  AudioLibRig() : AudioRig(kFrame, kRate, 750) {
    engine::DataFolders::SetReadOnlyData(data_.path());
    AudioPlayListCollection::SetCurrent(nullptr);
  }
  ~AudioLibRig() {
    AudioPlayListCollection::SetCurrent(nullptr);
    engine::DataFolders::SetReadOnlyData({});
  }

  const std::filesystem::path& dataFolder() const { return data_.path(); }

  // A mono clip of that many seconds at one level, known to the banks by name.
  std::shared_ptr<engine::AudioClip> AddClip(const std::string& name, double seconds, float level) {
    auto clip = ConstantClip(std::llround(seconds * kRate), level, kRate);
    clip->SetName(name);
    clips_[name] = clip;
    return clip;
  }
  AudioAssetReader::ClipSource Clips() {
    return [this](const std::string& name) -> std::shared_ptr<engine::AudioClip> {
      auto it = clips_.find(name);
      return it == clips_.end() ? nullptr : it->second;
    };
  }

  // Reads the bus table and banks (JSON texts) and hands them to the runtime.
  void Initialize(const std::string& groupJson, const std::string& banksJson) {
    group = AudioAssetReader::ReadAudioGroup(engine::json::JsonValue::Parse(groupJson));
    banks = AudioAssetReader::ReadBanks(engine::json::JsonValue::Parse(banksJson), Clips(), group.get());
    EngineAudioRuntime::Instance()->Initialize(group, banks->banks);
  }
  // Events named after clips: {"A": clip "A", ...}, one bank, no buses.
  void InitializeEvents(const std::map<std::string, std::string>& eventsJson) {
    std::string text = R"({"banks":[{"name":"test","audioDic":{)";
    bool first = true;
    for (const auto& [name, body] : eventsJson) {
      if (!first) text += ",";
      first = false;
      text += "\"" + name + "\":" + body;
    }
    text += "}}]}";
    Initialize("{}", text);
  }

  // Frames until game time has reached t seconds.
  void RunToTime(double t) {
    while (engine::Time::time() + 1e-9 < t) engine().Tick();
  }
  // Runs f inside the next frame (at its input phase), as game code runs.
  template <class F>
  void InFrame(F f) {
    const auto token = engine().onInput.Add([&f] { f(); });
    engine().Tick();
    engine().onInput.Remove(token);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Tick();
  }

  std::shared_ptr<EngineAudioGroup> group;
  std::shared_ptr<EngineAudioBanks> banks;

 private:
  engine::test::TempDir data_;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> clips_;
};

// An event body for InitializeEvents.
inline std::string EventJson(const std::string& clip, bool loop = false, double fadeIn = 0,
                             double fadeOut = 0, double volume = 1) {
  return R"({"type":"EngineAudioEvent","clip":")" + clip + R"(","loop":)" + (loop ? "true" : "false") +
         R"(,"fadeInTime":)" + std::to_string(fadeIn) + R"(,"fadeOutTime":)" + std::to_string(fadeOut) +
         R"(,"volume":)" + std::to_string(volume) + "}";
}

}  // namespace Vantorel::Audio::test
