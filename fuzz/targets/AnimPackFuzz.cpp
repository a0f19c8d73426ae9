// The animation pack reader: any bytes decode into a loader or are refused with
// CreaturePackLoadException; a loader's clips then sample every frame in range
// without reading outside the decoded arrays.
#include <cstddef>
#include <cstdint>
#include <span>

#include "anim_pack/loader/CreaturePackLoader.h"
#include "anim_pack/player/CreaturePackPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace CreaturePackModule;
  std::span<const uint8_t> bytes(data, size);
  try {
    auto loader = std::make_shared<CreaturePackLoader>(bytes, false);
    CreaturePackPlayer player(loader);
    for (const auto& [name, clip] : loader->animClipMap) {
      player.setActiveAnimation(name);
      for (int i = 0; i < 8; ++i) {
        player.stepTime(1.5f);
        player.syncRenderData();
      }
    }
    // The same bytes as a split clip of this pack.
    loader->addSplitAnimClip(bytes, &player);
  } catch (const CreaturePackLoadException&) {
  }
  return 0;
}
