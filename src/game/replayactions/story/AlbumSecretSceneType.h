#pragma once
#include <cstdint>

namespace LnF::ReplayActions {

// Values of SecretScene.unlockType.
struct AlbumSecretSceneType {
  static constexpr int32_t Invite = 0;
  static constexpr int32_t Story = 1;
};

}  // namespace LnF::ReplayActions
