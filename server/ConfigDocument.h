#pragma once
// The configuration index document as the client's start-up load reads it:
// the items of the first configuration set, by "ref_key".
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/config/GameConfigCollection.h"

namespace LnF::Server {

struct LoadedConfigs {
  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs;
  std::string version;  // "game"."version"
};

class ConfigDocument {
 public:
  // Throws std::runtime_error naming the file for a missing, unreadable or
  // unsupported document, or one whose configurations do not load.
  static LoadedConfigs Load(const std::filesystem::path& path);
  static LoadedConfigs Parse(std::string_view text);
};

}  // namespace LnF::Server
