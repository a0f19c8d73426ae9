#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"
#include "foundation/records/SerializableDataBase.h"

namespace Vantorel::Social {

// The sharing service the social manager hands shares to; the share layer
// installs it (SocialManager::SetShare).
class IShare {
 public:
  // (kit platform number that reported, success).
  using ShareCallback = std::function<void(int, bool)>;
  virtual ~IShare() = default;
  // Shows the kit's platform menu offering the platforms (all when none or empty).
  virtual void PublishTo(const Kestrix::BaseGame::Nullable<std::vector<int>>& platforms, const std::string& content,
                         const Kestrix::BaseGame::Nullable<std::string>& title, std::shared_ptr<engine::Texture> image,
                         ShareCallback callback) = 0;
};

}  // namespace Vantorel::Social
