#pragma once
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "engine/io/DataFolders.h"

namespace LnF::Game {

// The persistent data folder followed by suffix ("/Save/", "/GameConfig/...").
// An unset folder would put the files at the root of the file system, so it is
// refused with std::runtime_error.
inline std::filesystem::path PersistentPath(std::string_view suffix) {
  std::string folder = engine::DataFolders::Persistent().string();
  if (folder.empty()) throw std::runtime_error("The persistent data folder is not set");
  return folder.append(suffix);
}

}  // namespace LnF::Game
