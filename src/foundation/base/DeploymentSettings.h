#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Kestrix::BaseGame {

// The secrets shared by the client and the game server: the request salt, the
// device-id key and the configuration signature key. They come from the
// content's settings file, never from code. Error texts name the file and the
// key but never a value.
class DeploymentSettings {
 public:
  static constexpr std::size_t kRequestSaltLength = 14;
  static constexpr std::size_t kDeviceIdKeyLength = 14;
  static constexpr std::size_t kConfigSignatureKeyLength = 26;

  // Validates lengths and printable ASCII; throws std::invalid_argument.
  DeploymentSettings(std::string requestSalt, std::string deviceIdKey, std::string configSignatureKey);

  // Reads a JSON object with "request_salt", "device_id_key" and "config_signature_key";
  // throws std::runtime_error with a clear message for a missing, unreadable or invalid file.
  static DeploymentSettings LoadFromFile(const std::filesystem::path& path);
  // origin names the source in error messages.
  static DeploymentSettings Parse(std::string_view json, const std::string& origin);

  const std::string& RequestSalt() const { return m_requestSalt; }
  const std::string& DeviceIdKey() const { return m_deviceIdKey; }
  const std::string& ConfigSignatureKey() const { return m_configSignatureKey; }

  // The process-wide settings that Md5Signature signs with; null until installed.
  static std::shared_ptr<const DeploymentSettings> Current();
  static void SetCurrent(DeploymentSettings settings);
  // Loads the file and installs it.
  static void LoadCurrent(const std::filesystem::path& path);
  static void ClearCurrent();

 private:
  std::string m_requestSalt;
  std::string m_deviceIdKey;
  std::string m_configSignatureKey;
};

}  // namespace Kestrix::BaseGame
