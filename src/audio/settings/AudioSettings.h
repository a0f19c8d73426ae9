#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Audio {

// The audio groups: each names a bus of the bus table and the exposed mixer
// parameter that carries its volume in dB. Only the list is stored.
class AudioSettings {
 public:
  struct AudioGroupData {
    std::string name;
    std::string bus;
    std::string volumeParamName;
    bool mute = false;
    float volume = 0.5f;  // 0..1
  };

  std::vector<std::shared_ptr<AudioGroupData>> settings;

  // Null for a name the dictionary lacks.
  AudioGroupData* operator[](const std::string& name) const;
  bool Contains(const std::string& name) const;
  // Appends to the list and enters the group by name; a name already there is
  // skipped with a warning, so a lookup never has two answers.
  void Add(std::shared_ptr<AudioGroupData> data);
  // Enters every group of the list by name, as Add does.
  void InitializeDictionary();

  // The settings file: {"settings":[{"name":..,"bus":..,"volumeParamName":..,
  // "mute":..,"volume":..}]}, compact, keys in that order.
  std::string ToJson() const;
  // Reads the settings file's text. Keys are matched exactly, unknown ones are
  // ignored, missing ones keep their defaults; volumes are clamped to 0..1.
  // Throws std::runtime_error (engine::json::JsonReaderException for text that
  // is not JSON, AudioAssetException for a value of the wrong type).
  static std::shared_ptr<AudioSettings> FromJson(std::string_view text);

 private:
  std::map<std::string, std::shared_ptr<AudioGroupData>> dic;
};

}  // namespace Vantorel::Audio
