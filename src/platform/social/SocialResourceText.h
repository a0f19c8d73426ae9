#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace Vantorel::Social {

// The social layer's built-in resource texts: "content/settings/<name>.json"
// of the read-only data folder, each a JSON object of text values.
class SocialResourceText {
 public:
  static std::filesystem::path PathOf(const std::string& name);
  // A missing or unreadable file, or one that is not such an object, is a SocialException.
  static std::map<std::string, std::string> ReadTextMap(const std::string& name);
};

}  // namespace Vantorel::Social
