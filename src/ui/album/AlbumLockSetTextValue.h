#pragma once
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"
#include "ui/album/AlbumLock.h"

namespace Lanternfall::UI {

// A lock decoration whose text takes the lock's numbers: for an invitation
// lock {0} friends invited and {1} friends needed.
class AlbumLockSetTextValue : public AlbumLock {
 public:
  AlbumLockSetTextValue() = default;
  AlbumLockSetTextValue(const AlbumLockSetTextValue&) = default;

  void SetLockParams(const std::vector<Framework::LocalizableString::Argument>& params) override;
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(label); }

  engine::Handle<engine::Label> label;
  Framework::LocalizableString localizationID;
};

}  // namespace Lanternfall::UI
