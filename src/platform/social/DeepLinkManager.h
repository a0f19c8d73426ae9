#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "foundation/records/SerializableDataBase.h"
#include "platform/kits/DeepLinkKitStandIn.h"

namespace Lanternfall::Platform {

// The share link of the player's invitation scene "base", whose "uid" is the
// player's own referral code: the kit gives the scene a link id once per run,
// and the link is the base address followed by "?mobId=" and that id. It also
// passes on the scenes the kit restores from links that opened the app.
class DeepLinkManager : public engine::Component {
 public:
  using Nullable = Kestrix::BaseGame::Nullable<std::string>;
  static constexpr const char* ScenePath = "base";
  static constexpr const char* UidParameter = "uid";

  static DeepLinkManager* instance() { return instance_.Get(); }

  // Asks the kit for the link id, unless one is known or a request is
  // outstanding; does nothing before the component exists.
  static void Initialize(const std::string& baseUrl, const Nullable& userId);
  // The link once a link id is known; otherwise false and url none.
  static bool TryGetUrl(Nullable& url);
  // The kit's restore-scene listener: logs the scene and raises OnRestoreScene
  // with its path and "uid" (none without the parameter).
  static void HandleRestoreScene(const DeepLinkKitStandIn::Scene& scene);
  // (path, uid) of a scene restored from a link.
  static inline engine::Event<const std::string&, const Nullable&> OnRestoreScene;

  const Nullable& mobId() const { return mobId_; }
  bool isWaittingGetMobId() const { return isWaittingGetMobId_; }
  const std::string& baseUrl() const { return baseUrl_; }

 protected:
  void Awake() override;

 private:
  void OnMobId(const std::string& id, const std::string& error);

  static inline engine::Handle<DeepLinkManager> instance_;
  Nullable mobId_;
  bool isWaittingGetMobId_ = false;
  std::string baseUrl_;
};

}  // namespace Lanternfall::Platform
