#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim_pack/assets/CreatureJSONDataContent.h"
#include "anim_pack/assets/CreaturePackMetaData.h"
#include "anim_pack/loader/CreaturePackLoader.h"
#include "anim_pack/player/CreatureCompositePlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

// The raw files of an animated model and their decoded, shared form. The pack is decoded
// once, on the first request; every renderer of the asset shares the loader.
class CreaturePackAsset : public engine::Component {
 public:
  using Bytes = std::vector<uint8_t>;

  CreaturePackAsset() = default;
  // A copy (an instantiated character model) shares the decoded pack and
  // reads its meta file again for its own player and maps; it finds its own
  // region component.
  CreaturePackAsset(const CreaturePackAsset& other);

  // The loader, decoding the pack on the first call; none (with the error logged) when no
  // pack is set or the pack is malformed.
  std::shared_ptr<CreaturePackModule::CreaturePackLoader> GetCreaturePackLoader();
  // Reads the pack meta JSON once. A meta file that does not parse, or whose mesh ranges
  // lie outside the pack's triangle indices, is logged and leaves the maps empty.
  void LoadMetaData();
  bool HasNoValidAsset() const { return !creaturePackBytes; }
  bool GetIsDirty() const { return is_dirty; }
  void SetIsDirty(bool dirty) { is_dirty = dirty; }
  void ResetState();
  // The region component of the same object, looked up on first use when the asset has not started yet.
  CreatureJSONDataContent* CharacterData();

  std::shared_ptr<const Bytes> creaturePackBytes;
  std::shared_ptr<const std::string> creatureMetaJSON;
  bool is_dirty = false;
  std::shared_ptr<CreaturePackModule::CreaturePackLoader> packData;
  std::optional<std::map<std::string, engine::Vector2>> anchor_points;
  std::unique_ptr<CreatureCompositePlayer> composite_player;
  std::unique_ptr<CreaturePackMetaData> meta_data;
  bool load_multicore = true;
  CreatureJSONDataContent* m_CharacterData = nullptr;

 protected:
  void Start() override;
};

// The bytes of one split clip array.
class CreaturePackSplitAnimAsset : public engine::Component {
 public:
  std::shared_ptr<const std::vector<uint8_t>> creaturePackSplitAnimBytes;
};
