/*
 * Keeps one set of device and app facts for the process, built from defaults and replaced as a
 * whole by Load or Reset. Load reads a JSON file into a local set and moves it in under g_mutex;
 * the getters copy single facts out under the same mutex. Two getter calls in a row may therefore
 * see different sets when a Load falls between them.
 */
#include "engine/device/DeviceInfo.h"

#include <sys/utsname.h>

#include <mutex>
#include <thread>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/device/Log.h"
#include "engine/io/File.h"

namespace engine {

namespace {

struct Facts {
  std::string model;
  std::string operatingSystem;
  std::string systemLanguage;
  std::string deviceId;
  std::string advertisingId;
  std::string appVersion;
  int appVersionCode = 0;
  std::string packageName;
  int processorCount = 0;  // 0: the machine's own count
};

std::string KernelName() {
  utsname u{};
  if (::uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

// Trailing line ends and spaces are stripped so that they do not become part of the id; a file
// that cannot be read gives an empty id.
std::string MachineId() {
  std::string text;
  if (!File::ReadAll("/etc/machine-id", text)) return "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

Facts Defaults() {
  Facts f;
  f.model = "PC";
  f.operatingSystem = KernelName();
  f.systemLanguage = "English";
  f.deviceId = MachineId();
  return f;
}

// Guards the set inside TheFacts(); callers take it before the call and hold it while they use the
// reference that comes back.
std::mutex g_mutex;
Facts& TheFacts() {
  static Facts facts = Defaults();
  return facts;
}

// A missing key or one of the wrong type leaves slot as it was, which is how the defaults survive.
void ReadText(const rapidjson::Value& root, const char* key, std::string& slot,
              const std::string& origin) {
  if (!root.HasMember(key)) return;
  const rapidjson::Value& value = root[key];
  if (!value.IsString()) {
    Log::Warning("device settings " + origin + ": \"" + key + "\" is not a text; ignored");
    return;
  }
  slot.assign(value.GetString(), value.GetStringLength());
}

}  // namespace

bool DeviceInfo::Load(const std::filesystem::path& path) {
  std::string text;
  std::string error;
  if (!File::ReadAll(path, text, &error)) {
    Log::Warning("device settings: " + error + "; using the defaults");
    return false;
  }
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  // The object check must come before the key lookups below: HasMember needs an object.
  if (doc.HasParseError() || !doc.IsObject()) {
    Log::Warning("device settings " + path.string() + ": " +
                 (doc.HasParseError() ? rapidjson::GetParseError_En(doc.GetParseError())
                                      : "the top level is not an object") +
                 "; using the defaults");
    return false;
  }
  // Starts from fresh defaults, so a key set by an earlier file does not linger when this one
  // leaves it out.
  Facts f = Defaults();
  const std::string origin = path.string();
  ReadText(doc, "model", f.model, origin);
  ReadText(doc, "operating_system", f.operatingSystem, origin);
  ReadText(doc, "system_language", f.systemLanguage, origin);
  ReadText(doc, "device_id", f.deviceId, origin);
  ReadText(doc, "advertising_id", f.advertisingId, origin);
  ReadText(doc, "app_version", f.appVersion, origin);
  ReadText(doc, "package_name", f.packageName, origin);
  if (doc.HasMember("version_code")) {
    const rapidjson::Value& code = doc["version_code"];
    if (code.IsInt()) {
      f.appVersionCode = code.GetInt();
    } else {
      Log::Warning("device settings " + origin + ": \"version_code\" is not an int; ignored");
    }
  }
  if (doc.HasMember("processor_count")) {
    const rapidjson::Value& n = doc["processor_count"];
    // 0 is refused because in Facts it stands for the machine's own count.
    if (n.IsInt() && n.GetInt() > 0) {
      f.processorCount = n.GetInt();
    } else {
      Log::Warning("device settings " + origin + ": \"processor_count\" is not a positive int; ignored");
    }
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts() = std::move(f);
  return true;
}

void DeviceInfo::Reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts() = Defaults();
}

// name is both the getter and the field of Facts, so the two must be spelled alike. The returned
// copy is made before the lock is released.
#define ENGINE_DEVICE_FACT(type, name)          \
  type DeviceInfo::name() {                     \
    std::lock_guard<std::mutex> lock(g_mutex);  \
    return TheFacts().name;                     \
  }
ENGINE_DEVICE_FACT(std::string, model)
ENGINE_DEVICE_FACT(std::string, operatingSystem)
ENGINE_DEVICE_FACT(std::string, systemLanguage)
ENGINE_DEVICE_FACT(std::string, deviceId)
ENGINE_DEVICE_FACT(std::string, advertisingId)
ENGINE_DEVICE_FACT(std::string, appVersion)
ENGINE_DEVICE_FACT(int, appVersionCode)
ENGINE_DEVICE_FACT(std::string, packageName)
#undef ENGINE_DEVICE_FACT

int DeviceInfo::processorCount() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (TheFacts().processorCount > 0) return TheFacts().processorCount;
  }
  // hardware_concurrency may answer 0 when the count is unknown; callers then get 1.
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace engine
