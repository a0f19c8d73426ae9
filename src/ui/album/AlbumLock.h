#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall::UI {

// The decoration of a locked photo that says how to unlock it.
class AlbumLock : public engine::Component {
 public:
  AlbumLock() = default;
  AlbumLock(const AlbumLock&) = default;
  virtual void SetLockParams(const std::vector<Framework::LocalizableString::Argument>& params) = 0;
};

}  // namespace Lanternfall::UI
