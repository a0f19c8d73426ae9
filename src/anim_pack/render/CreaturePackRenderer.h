#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim_pack/player/CreaturePackPlayer.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/Mesh.h"
#include "foundation/base/OrderedMap.h"

class CreaturePackAsset;
class CreatureJSONDataContent;
struct CreatureJSONData;
namespace engine {
class MeshFilter;
}

// Steps the player of an animation pack once per frame, after all the frame's updates,
// and fills one of two alternating meshes: points with a depth per region, flipped
// texture coordinates, colours with region alpha overrides, the face and prop meshes
// shown by key, an optional anchor offset and the triangle list, whole or one clothing.
class CreaturePackRenderer : public engine::Component {
 public:
  CreaturePackRenderer() = default;
  CreaturePackRenderer(const CreaturePackRenderer& other);

  void Reset();
  void InitRenderer();
  void InitData();
  void CreateRenderingData();
  void UpdateTime();
  void UpdateRenderingData();
  void processRegionAlphaOverrides();
  void CleanKeyMeshColor(const std::string& key);
  void SetKeyMeshColor(const std::string& key, float alpha);
  bool reloadSkinSwap();
  void setCompositeActiveClip(const std::string& name);
  bool compositeClipActive() const;
  void setAlphaRegionOverride(const std::string& name, uint8_t value) { alpha_region_overrides.Set(name, value); }
  void removeAlphaRegionOverride(const std::string& name) { alpha_region_overrides.Remove(name); }
  void clearAlphaRegionsOverride() { alpha_region_overrides = {}; }
  void doSwapMesh();
  std::shared_ptr<engine::Mesh> createMesh() const;
  template <class... Keys>
  void UpdateEmotionKey(Keys&&... keys) {
    m_EmotionKeys = std::vector<std::string>{std::string(std::forward<Keys>(keys))...};
  }
  void UpdateEmotionKeyInSecretScene(std::vector<std::string> keys) { m_EmotionKeys = std::move(keys); }
  void UpdatePropKeys(std::vector<std::string> keys) { m_PropKeys = std::move(keys); }

  // Settings.
  CreaturePackAsset* pack_asset = nullptr;
  std::string active_animation_name;
  float local_time_scale = 60.0f;
  float region_offsets_z = 0.01f;
  bool should_loop = true;
  bool should_play = true;
  bool counter_clockwise = false;
  bool use_anchor_pts = false;
  std::string anchor_pts_anim;
  bool use_composite_clips = false;
  std::string composite_anim;
  bool use_skin_swap = false;
  std::string skin_swap;
  bool use_meta_data = false;
  Kestrix::BaseGame::OrderedMap<std::string, uint8_t> alpha_region_overrides;
  std::vector<std::string> m_EmotionKeys{"Face-Normal"};
  std::vector<std::string> m_PropKeys;

  // State.
  engine::MeshFilter* meshFilter = nullptr;
  std::shared_ptr<engine::Mesh> active_mesh, mesh1, mesh2;
  bool swap_mesh = false;
  std::vector<engine::Vector3> vertices, normals;
  std::vector<engine::Vector4> tangents;
  std::vector<engine::Color32> colors;
  std::vector<engine::Vector2> uvs;
  std::vector<int> triangles, skin_swap_triangles, skin_swap_indices;
  std::unique_ptr<CreaturePackModule::CreaturePackPlayer> pack_player;
  std::string prev_skin_swap;
  bool skin_swap_valid = false;
  int pt_index = 0, uv_index = 0, color_index = 0, total_num_pts = 0, total_num_indices = 0;
  float normal_z = 1.0f, cur_z = 0.0f;
  engine::Vector2 curAnchorPts;
  bool hasRenderingData() const { return m_hasArrays; }

 protected:
  void Awake() override { InitRenderer(); }
  void OnEnable() override { InitRenderer(); }
  void Start() override { InitRenderer(); }
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // Every point referenced at positions first..last of the triangle indices; nothing
  // when the range lies outside them.
  template <class F>
  void ForPointsOf(int first, int last, F&& f);
  const std::vector<std::pair<int, int>>& PartsNamedWith(CreatureJSONDataContent& regions, const std::string& key);
  void FillFixedParts();
  void BuildTriangles(bool useSwap);
  void HandOverFixedParts(const std::vector<int>& triangleList);
  const std::vector<uint32_t>* render_indices = nullptr;
  bool m_hasArrays = false;
  // The normals, tangents and triangles change only with the arrays, the
  // winding and the skin swap; they are filled, and handed to each of the two
  // meshes, when one of those changed.
  struct TriangleKey {
    bool useSwap = false;
    bool counterClockwise = false;
    uint64_t swapGeneration = 0;
    bool operator==(const TriangleKey&) const = default;
  };
  bool m_fixedFilled = false;
  float m_filledNormalZ = 0.0f;
  bool m_trianglesBuilt = false;
  TriangleKey m_triangleKey;
  uint64_t m_swapGeneration = 0;
  uint64_t m_fixedStamp = 1;
  uint64_t m_meshStamps[2] = {0, 0};
  // The index ranges of the parts whose names hold each key asked for, for the
  // regions they were found in (parsed once per regions component).
  engine::Handle<CreatureJSONDataContent> m_partsSource;
  const CreatureJSONData* m_partsData = nullptr;
  std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> m_partsByKey;
};
