#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "localization/manager/LocalizableString.h"

namespace Lanternfall {
class SecretSceneData;
}

namespace Lanternfall::UI {

// How a locked album scene is unlocked.
enum class AlbumSecretSceneType : int32_t { Invite = 0, Story = 1 };

// One photo of the album.
class AlbumPhotoData {
 public:
  // Not among the player's unlocked secret scenes.
  bool isLocked = false;
  // An AlbumSecretSceneType.
  int32_t lockType = 0;
  // The lock text's arguments: Invite (friends invited, friends needed), Story (the unlock parameter).
  std::vector<Framework::LocalizableString::Argument> lockParams;
  std::string name;
  std::string photoThumbnail;
  std::string photo;
  std::string desc;
  // None when the scene's asset is not loaded.
  std::shared_ptr<const SecretSceneData> secretData;
  // The asset's name (its secret-scene id): assets carry no name of their own here.
  std::string secretSceneId;
};

}  // namespace Lanternfall::UI
