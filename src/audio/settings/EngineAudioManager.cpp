/*
 * Keeps a volume and a mute flag for each audio group and turns them into dB values on the mixers.
 * A setter changes the group's data first, then Push finds the mixer through the runtime and
 * writes the group's exposed parameter. Muting sends volume 0 and leaves the stored volume alone,
 * so unmuting brings the old level back. Setters do not touch the disk: their changes last beyond
 * the run only if Save is called.
 */
#include "audio/settings/EngineAudioManager.h"

#include <algorithm>
#include <cmath>

#include "audio/runtime/EngineAudioRuntime.h"
#include "audio/runtime/PersistentInstance.h"
#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"

namespace Vantorel::Audio {

EngineAudioManager* EngineAudioManager::Instance() {
  return PersistentInstance<EngineAudioManager>::Get("EngineAudioManager");
}

void EngineAudioManager::Awake() { PersistentInstance<EngineAudioManager>::Claim(this); }

void EngineAudioManager::OnDestroy() { PersistentInstance<EngineAudioManager>::Release(this); }

std::filesystem::path EngineAudioManager::SettingsPath() {
  return engine::DataFolders::ReadOnlyData() / SettingsFileName;
}

float EngineAudioManager::GetVolumeDb(float volume) {
  // Spreads volumes from 0.1 to 1 over the whole dB range: 1 gives 0 dB, 0.5 gives about -24.1 dB,
  // 0.1 and less give -80 dB. Volume 0 yields minus infinity, which the clamp handles, but a
  // negative volume yields NaN, which would pass through the clamp and so is tested first.
  float f = std::log10(volume) + 1.0f;
  // Below 0 (and not a number) is silence.
  f = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
  engine::Log::Debug(std::to_string(f));
  return minDb + (maxDb - minDb) * f;
}

void EngineAudioManager::InitializeSettings(std::shared_ptr<AudioSettings> defaultSettings,
                                            bool overWrite) {
  if (overWrite) {
    settings = std::move(defaultSettings);
    if (settings) settings->InitializeDictionary();
    Save();
  } else {
    std::string text;
    const std::filesystem::path path = SettingsPath();
    // A file that is missing or cannot be read is no error; the settings already held, or else the
    // defaults, are used.
    if (engine::File::Exists(path) && engine::File::ReadAll(path, text)) {
      try {
        settings = AudioSettings::FromJson(text);
      } catch (const std::exception&) {
        // A broken file leaves the settings as they were.
      }
    }
    if (settings) {
      settings->InitializeDictionary();
      if (defaultSettings) {
        for (const auto& group : defaultSettings->settings) {
          // Values from the file win over the defaults. The group object itself is added, not a
          // copy, so later changes to it are also seen through defaultSettings.
          if (group && !settings->Contains(group->name)) settings->Add(group);
        }
      }
    } else {
      settings = std::move(defaultSettings);
      if (settings) settings->InitializeDictionary();
    }
  }
  if (!settings) return;
  for (const auto& group : settings->settings) {
    // If no group sits on the main bus, the name keeps its earlier value. The push below heeds
    // just the group's own mute; SetMixMute after the loop pushes again with the main mute, once
    // the main name is settled.
    if (group->bus == mainBus) mainSettingsName = group->name;
    Push(*group, GetMute(group->name) ? 0.0f : group->volume);
  }
  SetMixMute();
}

void EngineAudioManager::Save() {
  if (!settings) return;
  std::string error;
  // A failed write is logged and the settings in memory stay in use.
  if (!engine::File::WriteAllAtomic(SettingsPath(), settings->ToJson(), &error))
    engine::Log::Error("audio settings not saved: " + error);
}

AudioSettings::AudioGroupData* EngineAudioManager::Group(const std::string& groupName) const {
  AudioSettings::AudioGroupData* group = settings ? (*settings)[groupName] : nullptr;
  if (!group) engine::Log::Error("audio group '" + groupName + "' is not in the audio settings");
  return group;
}

// Looks the group up directly and not through Group, so a missing main group is not logged as an
// error.
bool EngineAudioManager::MainMuted() const {
  const AudioSettings::AudioGroupData* main = settings ? (*settings)[mainSettingsName] : nullptr;
  return main && main->mute;
}

bool EngineAudioManager::GetMute(const std::string& groupName) const {
  if (groupName == mainSettingsName) return MainMuted();
  const AudioSettings::AudioGroupData* group = Group(groupName);
  return group && group->mute;
}

float EngineAudioManager::GetVolume(const std::string& groupName) const {
  const AudioSettings::AudioGroupData* group = Group(groupName);
  return group ? group->volume : 0.0f;
}

// The volume is the one to be heard, 0 for a muted group, and may differ from group.volume. A bus
// the runtime does not know is passed over without a log entry.
void EngineAudioManager::Push(const AudioSettings::AudioGroupData& group, float volume) const {
  std::shared_ptr<engine::AudioMixer> mixer;
  EngineAudioRuntime* runtime = EngineAudioRuntime::Instance();
  if (!runtime->TryGetBus(group.bus, mixer)) return;
  mixer->SetFloat(group.volumeParamName, GetVolumeDb(volume));
}

void EngineAudioManager::SetMixMute() {
  if (!settings) return;
  const bool mainMuted = MainMuted();
  for (const auto& group : settings->settings) {
    if (group->name == mainSettingsName) {
      Push(*group, group->mute ? 0.0f : group->volume);
    } else {
      Push(*group, mainMuted || group->mute ? 0.0f : group->volume);
    }
  }
}

void EngineAudioManager::SetMute(const std::string& groupName, bool mute) {
  AudioSettings::AudioGroupData* group = Group(groupName);
  if (!group) return;
  group->mute = mute;
  if (groupName == mainSettingsName) {
    // The main mute bears on the other groups too, so they are all pushed again.
    SetMixMute();
    return;
  }
  // Unmuting a group while the main group is muted keeps it silent; its own flag counts again once
  // the main mute is lifted.
  Push(*group, MainMuted() || group->mute ? 0.0f : group->volume);
}

void EngineAudioManager::SetVolume(const std::string& groupName, float volume) {
  AudioSettings::AudioGroupData* group = Group(groupName);
  if (!group) return;
  // NaN is caught first because clamp would hand it back unchanged, and it would then be stored in
  // the settings.
  group->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  Push(*group, group->mute ? 0.0f : group->volume);
}

}  // namespace Vantorel::Audio
