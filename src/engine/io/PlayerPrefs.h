#pragma once
#include <string>

namespace engine {

// The preference store: small ints, floats and texts by key, kept in the JSON
// file "PlayerPrefs.json" of the persistent folder. A Set changes memory only;
// Save writes the file (the engine also saves when the app quits) through the
// engine's SaveWriter, so a frame never waits for the disk. The file is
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

  // Hands the file to the writer when something changed since the last save;
  // false (with an error logged) when there is no folder to save to. A write
  // that fails is logged and its changes count as unsaved again, so the next
  // Save writes them.
  static bool Save();
  // Waits for the writer first: true while a change is not in the file.
  static bool HasUnsavedChanges();
  // Returns once what was saved so far is in the file (or its failure logged).
  static void Flush();
  // Drops the store, unsaved changes included, so the next use reads the file
  // as a fresh start of the app does.
  static void Reload();
};

}  // namespace engine
