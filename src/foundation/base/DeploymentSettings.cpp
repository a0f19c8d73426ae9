/*
 * Reads three keys from a JSON settings file, validates them and holds one process-wide copy. Data
 * flows from LoadFromFile through Parse and ReadString to the constructor, which alone checks
 * length and characters, so no instance is built with unchecked values. The installed copy is a
 * shared pointer guarded by a mutex. It must be installed before Md5Signature asks for its default
 * key.
 */
#include "foundation/base/DeploymentSettings.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace Kestrix::BaseGame {

namespace {

constexpr const char* kRequestSaltKey = "request_salt";
constexpr const char* kDeviceIdKeyKey = "device_id_key";
constexpr const char* kConfigSignatureKeyKey = "config_signature_key";

// Checks characters before length, so that size() then counts characters as well as bytes. A
// 14-character text with one two-byte UTF-8 letter is reported by the position of that byte, not
// as 15 characters long. The messages give positions and lengths, not the value itself.
void Validate(const std::string& value, const char* name, std::size_t length) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c > 0x7e) {
      throw std::invalid_argument(std::string("\"") + name +
                                  "\" must hold printable ASCII characters only (byte " +
                                  std::to_string(i) + " is not)");
    }
  }
  if (value.size() != length) {
    throw std::invalid_argument(std::string("\"") + name + "\" must be " + std::to_string(length) +
                                " characters long, found " + std::to_string(value.size()));
  }
}

// root must already be known to be an object, which Parse checks first.
std::string ReadString(const rapidjson::Value& root, const char* name, const std::string& origin) {
  auto it = root.FindMember(name);
  if (it == root.MemberEnd()) {
    throw std::runtime_error("deployment settings " + origin + ": \"" + name + "\" is missing");
  }
  if (!it->value.IsString()) {
    throw std::runtime_error("deployment settings " + origin + ": \"" + name + "\" is not a string");
  }
  // The explicit length keeps an embedded NUL in the string, so Validate sees and rejects it
  // instead of the text being cut short.
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

std::mutex g_currentMutex;
std::shared_ptr<const DeploymentSettings> g_current;

}  // namespace

DeploymentSettings::DeploymentSettings(std::string requestSalt, std::string deviceIdKey,
                                       std::string configSignatureKey)
    : m_requestSalt(std::move(requestSalt)),
      m_deviceIdKey(std::move(deviceIdKey)),
      m_configSignatureKey(std::move(configSignatureKey)) {
  // Reads the members, since the parameters have been moved from. A throw here means that no
  // object comes into being.
  Validate(m_requestSalt, kRequestSaltKey, kRequestSaltLength);
  Validate(m_deviceIdKey, kDeviceIdKeyKey, kDeviceIdKeyLength);
  Validate(m_configSignatureKey, kConfigSignatureKeyKey, kConfigSignatureKeyLength);
}

DeploymentSettings DeploymentSettings::Parse(std::string_view json, const std::string& origin) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError()) {
    throw std::runtime_error("deployment settings " + origin + ": not valid JSON (" +
                             rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                             std::to_string(doc.GetErrorOffset()) + ")");
  }
  if (!doc.IsObject()) {
    throw std::runtime_error("deployment settings " + origin + ": the document is not a JSON object");
  }
  std::string salt = ReadString(doc, kRequestSaltKey, origin);
  std::string deviceKey = ReadString(doc, kDeviceIdKeyKey, origin);
  std::string signatureKey = ReadString(doc, kConfigSignatureKeyKey, origin);
  // The constructor knows nothing of the origin, so its error is rethrown as the runtime_error
  // that the other failures here use, with the origin in front.
  try {
    return DeploymentSettings(std::move(salt), std::move(deviceKey), std::move(signatureKey));
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error("deployment settings " + origin + ": " + e.what());
  }
}

DeploymentSettings DeploymentSettings::LoadFromFile(const std::filesystem::path& path) {
  // Binary mode leaves line endings alone, so the offset in a parse error matches the bytes of the
  // file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("deployment settings " + path.string() + ": cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("deployment settings " + path.string() + ": cannot read the file");
  return Parse(text.str(), path.string());
}

std::shared_ptr<const DeploymentSettings> DeploymentSettings::Current() {
  std::lock_guard lock(g_currentMutex);
  // Returns a counted reference: a caller keeps its settings alive and unchanged even if another
  // thread replaces or clears them.
  return g_current;
}

void DeploymentSettings::SetCurrent(DeploymentSettings settings) {
  // Allocated before the lock is taken, so the lock covers only the pointer's replacement.
  auto installed = std::make_shared<const DeploymentSettings>(std::move(settings));
  std::lock_guard lock(g_currentMutex);
  g_current = std::move(installed);
}

// If loading throws, SetCurrent is not reached and the settings installed earlier stay in force.
void DeploymentSettings::LoadCurrent(const std::filesystem::path& path) { SetCurrent(LoadFromFile(path)); }

void DeploymentSettings::ClearCurrent() {
  std::lock_guard lock(g_currentMutex);
  g_current.reset();
}

}  // namespace Kestrix::BaseGame
