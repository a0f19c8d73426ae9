#include "engine/io/PlayerPrefs.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <variant>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/io/SaveWriter.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
  std::mutex mutex;
  bool loaded = false;
  bool dirty = false;
  std::filesystem::path path;
  // Sorted, so the file is written in the same order every time.
  std::map<std::string, Value> values;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Files whose last write failed on the writer's thread: their store's changes
// are unsaved again. A lock of its own, since a Flush may wait under the
// store's; never destroyed, as the writer may tell a failure while the
// process ends.
struct LostWrites {
  std::mutex mutex;
  std::set<std::filesystem::path> files;
};

LostWrites& TheLostWrites() {
  static LostWrites* const lost = new LostWrites;
  return *lost;
}

bool TakeLostWrite(const std::filesystem::path& file) {
  LostWrites& lost = TheLostWrites();
  std::lock_guard<std::mutex> lock(lost.mutex);
  return lost.files.erase(file) != 0;
}

std::filesystem::path CurrentPath() {
  std::filesystem::path folder = DataFolders::Persistent();
  return folder.empty() ? std::filesystem::path() : folder / PlayerPrefs::kFileName;
}

constexpr unsigned kParseFlags = rapidjson::kParseNanAndInfFlag;

// Fills values from the text; false with a reason when the text is not a store file.
bool Parse(const std::string& text, std::map<std::string, Value>& values, std::string& reason) {
  rapidjson::Document doc;
  doc.Parse<kParseFlags>(text.data(), text.size());
  if (doc.HasParseError()) {
    reason = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at offset " +
             std::to_string(doc.GetErrorOffset());
    return false;
  }
  if (!doc.IsObject()) {
    reason = "the top level is not an object";
    return false;
  }
  for (rapidjson::SizeType i = 0; i < doc.MemberCount(); ++i) {
    const auto& m = doc.MemberBegin()[i];
    std::string key(m.name.GetString(), m.name.GetStringLength());
    // The JSON number kind keeps ints and floats apart: floats are always written
    // with a fraction or exponent.
    if (m.value.IsInt()) {
      values[key] = m.value.GetInt();
    } else if (m.value.IsDouble()) {
      values[key] = static_cast<float>(m.value.GetDouble());
    } else if (m.value.IsString()) {
      values[key] = std::string(m.value.GetString(), m.value.GetStringLength());
    } else {
      reason = "the value of \"" + key + "\" is neither an int, a float nor a text";
      return false;
    }
  }
  return true;
}

bool SaveLocked(Store& s);

void LoadLocked(Store& s) {
  std::filesystem::path path = CurrentPath();
  if (s.loaded && path == s.path) return;
  // Changes made under the previous folder belong to it.
  if (s.loaded && s.dirty) SaveLocked(s);
  s.loaded = true;
  s.dirty = false;
  s.path = path;
  s.values.clear();
  // A save still on its way to this file is read back, not what it replaces.
  SaveWriter::Shared().Flush();
  TakeLostWrite(path);
  if (path.empty() || !File::Exists(path)) return;
  std::string text;
  std::string error;
  if (!File::ReadAll(path, text, &error)) {
    Log::Warning("PlayerPrefs: " + error + "; starting with empty preferences");
    return;
  }
  std::map<std::string, Value> values;
  std::string reason;
  if (Parse(text, values, reason)) {
    s.values = std::move(values);
    return;
  }
  // Kept aside rather than overwritten by the next save, so nothing is lost.
  std::filesystem::path aside = path;
  aside += ".damaged";
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  Log::Warning("PlayerPrefs: " + path.string() + " is damaged (" + reason +
               "); starting with empty preferences" +
               (ec ? ", and it could not be set aside: " + ec.message()
                   : ", the file is kept as " + aside.string()));
}

std::string Serialize(const std::map<std::string, Value>& values) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                    rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>
      writer(buffer);
  writer.StartObject();
  for (const auto& [key, value] : values) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    if (const int* i = std::get_if<int>(&value)) {
      writer.Int(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      writer.Double(static_cast<double>(*f));
    } else {
      const std::string& text = std::get<std::string>(value);
      writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
  }
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

bool SaveLocked(Store& s) {
  if (s.loaded && TakeLostWrite(s.path)) s.dirty = true;
  if (!s.loaded || !s.dirty) return true;
  if (s.path.empty()) {
    Log::Error("PlayerPrefs: the persistent data folder is not set; preferences not saved");
    return false;
  }
  SaveWriter::Shared().Write(s.path, Serialize(s.values), [file = s.path](const std::string& error) {
    Log::Error("PlayerPrefs: " + error);
    LostWrites& lost = TheLostWrites();
    std::lock_guard<std::mutex> lock(lost.mutex);
    lost.files.insert(file);
  });
  s.dirty = false;
  return true;
}

template <class T>
void SetValue(const std::string& key, T value) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  s.values[key] = std::move(value);
  s.dirty = true;
}

template <class T>
T GetValue(const std::string& key, T defaultValue) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : defaultValue;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { SetValue(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return GetValue(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { SetValue(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return GetValue(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  SetValue(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return GetValue(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  return s.values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  if (s.values.erase(key) != 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  if (!s.values.empty()) s.dirty = true;
  s.values.clear();
}

bool PlayerPrefs::Save() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  return SaveLocked(s);
}

bool PlayerPrefs::HasUnsavedChanges() {
  SaveWriter::Shared().Flush();
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.loaded && TakeLostWrite(s.path)) s.dirty = true;
  return s.loaded && s.dirty;
}

void PlayerPrefs::Flush() { SaveWriter::Shared().Flush(); }

void PlayerPrefs::Reload() {
  // What was saved lands before the next use reads the file, or the folder goes.
  SaveWriter::Shared().Flush();
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.loaded = false;
  s.dirty = false;
  s.values.clear();
}

}  // namespace engine
