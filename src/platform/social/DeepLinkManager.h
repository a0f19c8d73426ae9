#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall::Platform {

// The share link of the player's invitation scene. The stand-in kit has no
// link id to give, so TryGetUrl stays false; each Initialize asks again.
class DeepLinkManager {
 public:
  static void Initialize(const std::string& baseUrl, const Kestrix::BaseGame::Nullable<std::string>& userId);
  static bool TryGetUrl(std::string& url);
  static void Reset();

 private:
  struct State {
    std::string baseUrl;
    std::string mobId;
    bool isWaittingGetMobId = false;
  };
  static State& state();
};

}  // namespace Lanternfall::Platform
