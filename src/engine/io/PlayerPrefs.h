#pragma once
#include <string>

namespace engine {

// The preference store: small ints, floats and texts by key, kept in the JSON
// file "PlayerPrefs.json" of the persistent folder. A Set changes memory only;
// Save writes the file (the engine also saves when the app quits). The file is
// read at first use and again after the persistent folder changes (unsaved
// changes are first written to the folder they were made under). A damaged
// file is set aside as "PlayerPrefs.json.damaged" with a warning, and the store
// starts empty. A value read as another type than it was stored gives the default.
class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "PlayerPrefs.json";

  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the file when something changed since the last write; false (with an
  // error logged) when it could not be written, and the changes stay unsaved.
  static bool Save();
  static bool HasUnsavedChanges();
  // Drops the store, unsaved changes included, so the next use reads the file
  // as a fresh start of the app does.
  static void Reload();
};

}  // namespace engine
