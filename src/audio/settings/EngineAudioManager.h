#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "audio/settings/AudioSettings.h"
#include "engine/core/Component.h"

namespace Vantorel::Audio {

// Volume and mute of the audio groups, pushed to the mixers of the runtime's bus
// table in dB. The main group (the one on the master bus) silences every group
// when muted. Made on first use and kept for the run; InitializeSettings runs
// once at start-up, after the runtime has its bus table.
class EngineAudioManager : public engine::Component {
 public:
  static constexpr const char* SettingsFileName = "audioSettings";
  static constexpr const char* mainBus = "bus:/";
  static constexpr float maxDb = 0.0f;
  static constexpr float minDb = -80.0f;

  static EngineAudioManager* Instance();

  std::shared_ptr<AudioSettings> settings;
  std::string mainSettingsName = "main";

  // The file lies in the read-only data folder. Without overWrite, a file there
  // is read (any failure leaves the settings as they were) and the defaults fill
  // in the groups it lacks; with it, the defaults are taken and saved.
  void InitializeSettings(std::shared_ptr<AudioSettings> defaultSettings, bool overWrite);
  // Writes the settings file whole.
  void Save();

  // A group the settings lack is logged as an error and answers false or 0;
  // the setters change nothing for it. The main group missing altogether reads
  // as not muted.
  bool GetMute(const std::string& groupName) const;
  float GetVolume(const std::string& groupName) const;
  void SetMute(const std::string& groupName, bool mute);
  // Clamped to 0..1.
  void SetVolume(const std::string& groupName, float volume);
  void SetMixMute();

  // -80 + 80 * clamp01(log10(volume) + 1).
  static float GetVolumeDb(float volume);

  static std::filesystem::path SettingsPath();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  AudioSettings::AudioGroupData* Group(const std::string& groupName) const;
  bool MainMuted() const;
  void Push(const AudioSettings::AudioGroupData& group, float volume) const;
};

}  // namespace Vantorel::Audio
