#pragma once
#include <filesystem>
#include <string>

namespace Lanternfall::Platform {

// The addresses of the support pages: deployment settings, read from
// "content/settings/SupportSettings.json" of the built-in data. The service's
// development host is its production host with the prefix "dev-".
struct SupportSettings {
  std::string supportMail;        // the mail composer's address
  std::string publicSupportSite;  // opened when the player's details are missing
  std::string serviceHost;        // the ticket service's production host
  std::string legalPagesHost;     // its pages open in the system browser
  std::string staticContentHost;  // the page bar's images

  // The loaded settings; every address empty (with an error logged once)
  // when the file is missing or unreadable.
  static const SupportSettings& Current();
  // Reads the file; throws std::runtime_error naming the file and the fault.
  static SupportSettings LoadFromFile(const std::filesystem::path& path);
  static void SetCurrent(SupportSettings settings);
  // Forgets the loaded settings; the next Current() reads the file again.
  static void Reset();
};

}  // namespace Lanternfall::Platform
