#pragma once
#include <functional>
#include <map>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall::Platform {

// Stands in for the deep-link kit. It answers link-id requests on a later
// frame, as the kit's service does, and reports a scene restored from a link
// that opened the app to its listener. Without a link service (this machine
// has none) every request answers with an error, so no share link exists.
class DeepLinkKitStandIn {
 public:
  static constexpr const char* kNoKit = "no deep-link kit on this device";

  using Parameters = std::map<std::string, std::string>;
  struct Scene {
    std::string path;
    // None when the link carries no parameters at all.
    Kestrix::BaseGame::Nullable<Parameters> customParameters;
  };
  struct Answer {
    std::string mobId;
    std::string error;
  };
  // handler(link id, error text): on success the error is empty.
  using MobIdHandler = std::function<void(const std::string& mobId, const std::string& error)>;
  using RestoreSceneListener = std::function<void(const Scene& scene)>;
  // The kit's remote side: the answer to one link-id request.
  using LinkService = std::function<Answer(const Scene& scene)>;

  static void SetRestoreSceneListener(RestoreSceneListener listener);
  static void GetMobId(const Scene& scene, MobIdHandler handler);

  // Installs the kit's remote side; none gives kNoKit to every request.
  static void SetLinkService(LinkService service);
  // The app was opened from a link to this scene: the listener hears of it on
  // a later frame. Dropped while no listener is set.
  static void OpenedFromLink(Scene scene);
  static int requestCount();
  static const Scene& lastRequest();
  static void Reset();
};

}  // namespace Lanternfall::Platform
