#pragma once
// The configuration start-up load of the client: the shipped index document
// read through the plain mapping, then the configuration cache. Whatever the
// two texts hold, the load never throws (each failure is logged and the load
// goes on), and the login that follows can sign what the collection holds.
#include <string>

#include "FuzzSupport.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "foundation/config/GameConfigCollection.h"
#include "game/save/GameConfigLoader.h"

namespace lnf_fuzz {

// cache: the cache file's text, or none for no file.
inline void LoadConfigs(const std::string& shipped, const std::string* cache) {
  Prepare();
  static const bool folders = [] {
    engine::DataFolders::SetPersistent(Scratch());
    return true;
  }();
  (void)folders;
  const auto cacheFile = Scratch() / "GameConfig" / "config_cache.json";
  std::error_code ec;
  std::filesystem::remove(cacheFile, ec);
  if (cache) {
    std::filesystem::create_directories(cacheFile.parent_path());
    if (!engine::File::WriteAllAtomic(cacheFile, *cache)) Fail("cannot write the cache file");
  }
  LnF::Game::GameConfigLoader loader;
  loader.LoadFromLocalSave(false, [&](const std::string&) { return shipped; });
  loader.GetGameConfigCollection()->GetSignatures();
}

}  // namespace lnf_fuzz
