#pragma once
#include <memory>
#include <string>

#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {
class IRandom;
class PlayerData;
class WakeClient;
}  // namespace Kestrix::BaseGame

namespace LnF::Game {

class PlayerDataLoadExtension {
 public:
  using JsonTexts = Kestrix::BaseGame::OrderedMap<std::string, std::string>;

  // Reads each factory key's text as the record class of a fresh proxy of that
  // key and loads the records (post-load, then migration). A text that is not
  // such a record, or whose record post-load or migration refuses, is logged
  // with its key and left out, so its proxy keeps a new record.
  // Throws std::logic_error without an installed factory or registry.
  static void LoadFromOfflineJsons(Kestrix::BaseGame::PlayerData& playerData, const JsonTexts& jsons,
                                   const std::string& profileId,
                                   const std::shared_ptr<Kestrix::BaseGame::IRandom>& random,
                                   const std::shared_ptr<Kestrix::BaseGame::WakeClient>& wakeClient);
};

}  // namespace LnF::Game
