#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gfx/Texture.h"
#include "engine/json/JsonValue.h"
#include "platform/kits/SocialKitStandIn.h"
#include "platform/social/IShare.h"

namespace Vantorel::Social {

// Posts texts and pictures through the social kit on the same object, keeps
// the pending requests by the kit's request id and deletes their temporary
// pictures once the kit reports. It is the social manager's sharing service
// while it exists.
class Share : public engine::Component {
 public:
  using Kit = Lanternfall::Platform::SocialKitStandIn;
  using Content = Lanternfall::Platform::SocialKitShareContent;
  using State = Lanternfall::Platform::SocialKitState;
  using ShareCallback = IShare::ShareCallback;

  struct ShareRequire {
    Content content;
    Kestrix::BaseGame::Nullable<std::vector<std::string>> tempResPaths;
    ShareCallback callback;
  };

  static Share* Instance() { return instance_.Get(); }

  // The kit's platform menu offering the platforms (every one when none or
  // empty). A picture that cannot be written fails the share with a
  // std::runtime_error before the kit is asked.
  void PublishTo(const Kestrix::BaseGame::Nullable<std::vector<int>>& platforms, const std::string& content,
                 const Kestrix::BaseGame::Nullable<std::string>& title, std::shared_ptr<const engine::Texture> image,
                 ShareCallback callback);
  void Publish(const std::string& content, const Kestrix::BaseGame::Nullable<std::string>& title,
               std::shared_ptr<const engine::Texture> image, ShareCallback callback);
  // The kit's share editor of one platform.
  void PublishTo(int platform, const std::string& content, const Kestrix::BaseGame::Nullable<std::string>& title,
                 std::shared_ptr<const engine::Texture> image, ShareCallback callback);
  // The kit's share result handler: any first report ends the request.
  void ShareResultHandler(int reqID, State state, int platform, const engine::json::JsonValue& data);

  // "requires" is a keyword here; the pending requests by request id.
  const std::map<int, ShareRequire>& pendingRequires() const { return requires_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  ShareRequire MakeRequire(const std::string& content, const Kestrix::BaseGame::Nullable<std::string>& title,
                           const std::shared_ptr<const engine::Texture>& image, ShareCallback callback) const;
  Kit& TheKit() const;

  static inline engine::Handle<Share> instance_;
  engine::Handle<Kit> kit_;
  std::map<int, ShareRequire> requires_;
};

}  // namespace Vantorel::Social
