/*
 * Builds the drawable mesh of an animation pack each frame. LateUpdate creates the player if
 * needed, picks the mesh to write, steps the time and then rebuilds vertices, colours and texture
 * coordinates from the player's arrays. Later passes change those fresh values in place, so their
 * order matters and nothing has to be undone on the next frame. Normals, tangents and triangles
 * are kept between frames, and stamps record which version each of the two meshes has received.
 */
#include "anim_pack/render/CreaturePackRenderer.h"

#include <algorithm>

#include "anim_pack/assets/CreaturePackAsset.h"
#include "anim_pack/render/CreaturePackStateMachineBehavior.h"
#include "engine/anim/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/time/Time.h"

using CreaturePackModule::CreaturePackPlayer;

// Copies the settings only. The player, meshes, arrays and stamps keep their defaults, so a copy
// plays on its own and builds its own data when initialised.
CreaturePackRenderer::CreaturePackRenderer(const CreaturePackRenderer& other)
    : engine::Component(other),
      pack_asset(other.pack_asset),
      active_animation_name(other.active_animation_name),
      local_time_scale(other.local_time_scale),
      region_offsets_z(other.region_offsets_z),
      should_loop(other.should_loop),
      should_play(other.should_play),
      counter_clockwise(other.counter_clockwise),
      use_anchor_pts(other.use_anchor_pts),
      anchor_pts_anim(other.anchor_pts_anim),
      use_composite_clips(other.use_composite_clips),
      composite_anim(other.composite_anim),
      use_skin_swap(other.use_skin_swap),
      skin_swap(other.skin_swap),
      use_meta_data(other.use_meta_data),
      alpha_region_overrides(other.alpha_region_overrides),
      m_EmotionKeys(other.m_EmotionKeys),
      m_PropKeys(other.m_PropKeys) {}

// The copy constructor takes over the source's pack_asset pointer; the clone map can redirect it
// to the cloned asset.
void CreaturePackRenderer::RemapReferences(const engine::CloneMap& map) {
  map.Remap(pack_asset);
}

std::shared_ptr<engine::Mesh> CreaturePackRenderer::createMesh() const {
  auto mesh = std::make_shared<engine::Mesh>("CreaturePack Mesh Object");
  mesh->MarkDynamic();
  return mesh;
}

// Keeps pack_player, so a repeated initialisation from Awake, OnEnable or Start renews the meshes
// without creating a second player.
void CreaturePackRenderer::Reset() {
  meshFilter = GetComponent<engine::MeshFilter>();
  active_mesh.reset();
  // The meshes of an earlier initialisation are released with their last holder.
  mesh1 = createMesh();
  mesh2 = createMesh();
  swap_mesh = false;
  vertices.clear();
  normals.clear();
  colors.clear();
  uvs.clear();
  // Makes the next LateUpdate size all arrays again, including the tangents, which are not cleared
  // here.
  m_hasArrays = false;
  m_fixedFilled = false;
  m_trianglesBuilt = false;
  // m_fixedStamp starts at 1 and only grows, so 0 matches no version and both new meshes get the
  // fixed parts.
  m_meshStamps[0] = m_meshStamps[1] = 0;
}

void CreaturePackRenderer::InitData() {
  if (pack_asset && !pack_player) {
    auto loader = pack_asset->GetCreaturePackLoader();
    // pack_player stays null, and LateUpdate tries again on the next frame.
    if (!loader) return;
    pack_player = std::make_unique<CreaturePackPlayer>(loader);
    // An empty or unknown name changes nothing here, so the first clip chosen by the player's
    // constructor stays active.
    pack_player->setActiveAnimation(active_animation_name);
  }
  if (pack_asset && pack_player && (use_anchor_pts || use_composite_clips || use_skin_swap || use_meta_data)) {
    pack_asset->LoadMetaData();
    // Forced, so each initialisation restarts the composite at its first step.
    if (pack_asset->composite_player) pack_asset->composite_player->setActiveName(composite_anim, true, *pack_player);
  }
}

void CreaturePackRenderer::InitRenderer() {
  Reset();
  InitData();
  if (auto* animator = GetComponent<engine::Animator>()) {
    // Gives the animator's state behaviours the renderer they act on; they do nothing while this
    // pointer is null.
    for (auto* hook : animator->GetBehaviours<CreaturePackStateMachineBehavior>()) hook->pack_renderer = this;
  }
}

// Alternates the target, so the mesh shown last frame is not the one being written. After Reset
// the first call picks mesh2, the next mesh1.
void CreaturePackRenderer::doSwapMesh() {
  active_mesh = swap_mesh ? mesh1 : mesh2;
  swap_mesh = !swap_mesh;
}

// Needs pack_player and pack_asset. Sizes the arrays to the pack and clears both flags, so that
// the zeroed normals, tangents and triangles get filled before use.
void CreaturePackRenderer::CreateRenderingData() {
  const size_t n = static_cast<size_t>(pack_player->renders_base_size);
  vertices.assign(n, {});
  normals.assign(n, {});
  tangents.assign(n, {});
  colors.assign(n, {});
  uvs.assign(n, {});
  triangles.assign(pack_player->data->indices.size(), 0);
  pack_asset->SetIsDirty(false);
  m_hasArrays = true;
  m_fixedFilled = false;
  m_trianglesBuilt = false;
}

void CreaturePackRenderer::FillFixedParts() {
  if (m_fixedFilled && m_filledNormalZ == normal_z && normals.size() == vertices.size() &&
      tangents.size() == vertices.size())
    return;
  normals.assign(vertices.size(), {0, 0, normal_z});
  tangents.assign(vertices.size(), {1, 0, 0, 0});
  m_fixedFilled = true;
  m_filledNormalZ = normal_z;
  // A new version number: both meshes now count as outdated.
  ++m_fixedStamp;
}

// Copies the whole index list or the skin swap's list, in the chosen winding. Nothing is done
// while the key and the length match the last build.
void CreaturePackRenderer::BuildTriangles(bool useSwap) {
  const TriangleKey key{useSwap, counter_clockwise, m_swapGeneration};
  const size_t count = useSwap ? skin_swap_indices.size() : render_indices->size();
  std::vector<int>& out = useSwap ? skin_swap_triangles : triangles;
  if (m_trianglesBuilt && key == m_triangleKey && out.size() == count) return;
  out.resize(count);
  auto source = [&](size_t i) {
    return useSwap ? skin_swap_indices[i] : static_cast<int>((*render_indices)[i]);
  };
  size_t t = 0;
  // Reversed winding swaps the last two corners: 3, 4, 5 becomes 3, 5, 4.
  for (; t + 2 < count; t += 3) {
    out[t] = source(t);
    out[t + 1] = source(counter_clockwise ? t + 2 : t + 1);
    out[t + 2] = source(counter_clockwise ? t + 1 : t + 2);
  }
  // Indices that make no full triangle are copied unchanged: of 7, the loop above takes 6 and this
  // one takes the last.
  for (; t < count; ++t) out[t] = source(t);
  m_trianglesBuilt = true;
  m_triangleKey = key;
  ++m_fixedStamp;
}

// Each mesh has its own stamp, because only one is written per frame. After a change to version 4,
// the active mesh gets the lists now and the other one, still at 3, gets them on its next turn.
void CreaturePackRenderer::HandOverFixedParts(const std::vector<int>& triangleList) {
  uint64_t& stamp = m_meshStamps[active_mesh == mesh1 ? 0 : 1];
  const engine::Mesh& mesh = *active_mesh;
  if (stamp == m_fixedStamp && mesh.triangles().size() == triangleList.size() &&
      mesh.normals().size() == normals.size() && mesh.tangents().size() == tangents.size())
    return;
  active_mesh->SetTriangles(triangleList);
  active_mesh->SetNormals(normals);
  active_mesh->SetTangents(tangents);
  stamp = m_fixedStamp;
}

void CreaturePackRenderer::LateUpdate() {
  if (!pack_player) {
    InitRenderer();
    if (!pack_player) return;
  }
  // Comes before the update, which writes into active_mesh.
  doSwapMesh();
  if (pack_asset->GetIsDirty() || !m_hasArrays) CreateRenderingData();
  UpdateTime();
  UpdateRenderingData();
  if (meshFilter) meshFilter->set_sharedMesh(active_mesh);
}

bool CreaturePackRenderer::compositeClipActive() const {
  return use_composite_clips && pack_asset && pack_asset->composite_player;
}

void CreaturePackRenderer::UpdateTime() {
  if (active_animation_name.empty()) active_animation_name = pack_player->data->GetFirstAnimClipName();
  // Scales engine time to clip time: with the default scale of 60, a deltaTime of 0.05 advances 3.
  // A paused renderer steps by 0 but still syncs.
  const float delta = should_play ? local_time_scale * engine::Time::deltaTime() : 0.0f;
  if (!compositeClipActive()) {
    pack_player->isLooping = should_loop;
    pack_player->stepTime(delta);
  } else if (pack_asset->composite_player->hasCompositeName(composite_anim)) {
    pack_asset->composite_player->update(delta, *pack_player, should_loop);
  }
  pack_player->syncRenderData();
}

template <class F>
void CreaturePackRenderer::ForPointsOf(int first, int last, F&& f) {
  // Both ends are included, and a range that reaches outside the indices is refused as a whole,
  // not cut. A point shared by several triangles is visited several times, so f has to give the
  // same result when repeated.
  if (!render_indices || first < 0 || first > last || static_cast<size_t>(last) >= render_indices->size()) return;
  for (int i = first; i <= last; ++i) {
    uint32_t p = (*render_indices)[static_cast<size_t>(i)];
    if (p < colors.size()) f(p);
  }
}

void CreaturePackRenderer::processRegionAlphaOverrides() {
  if (!pack_asset->meta_data || alpha_region_overrides.empty()) return;
  for (const auto& entry : alpha_region_overrides) {
    const auto* range = pack_asset->meta_data->mesh_map.Find(entry.first);
    if (!range) continue;
    const uint8_t v = entry.second;
    // The value goes into all four channels and replaces the sampled colour: 128 gives (128, 128,
    // 128, 128).
    ForPointsOf(range->item1, range->item2, [&](uint32_t p) { colors[p] = engine::Color32(v, v, v, v); });
  }
}

// Searches the part names once per key and keeps the result until the regions component or its
// data object changes. The returned reference holds only until the next call, which may clear or
// grow the list.
const std::vector<std::pair<int, int>>& CreaturePackRenderer::PartsNamedWith(CreatureJSONDataContent& regions,
                                                                             const std::string& key) {
  const CreatureJSONData* data = &regions.JsonData();
  if (m_partsSource.Get() != &regions || m_partsData != data) {
    m_partsSource = &regions;
    m_partsData = data;
    m_partsByKey.clear();
  }
  for (const auto& [known, parts] : m_partsByKey)
    if (known == key) return parts;
  std::vector<std::pair<int, int>> parts;
  // The key may stand anywhere in the name, so "Prop-" finds "Prop-Hat".
  for (const auto& [name, part] : data->meshes)
    if (name.find(key) != std::string::npos) parts.emplace_back(part.startIndex, part.endIndex);
  return m_partsByKey.emplace_back(key, std::move(parts)).second;
}

// Only alpha is set to 0; red, green and blue stay.
void CreaturePackRenderer::CleanKeyMeshColor(const std::string& key) {
  auto* regions = pack_asset ? pack_asset->CharacterData() : nullptr;
  if (!regions || !render_indices) return;
  for (const auto& [first, last] : PartsNamedWith(*regions, key))
    ForPointsOf(first, last, [&](uint32_t p) { colors[p].a = 0; });
}

// Unlike CleanKeyMeshColor, this needs the exact part name. alpha is on the 0..255 scale: 300 is
// limited to 255, and 0.9 becomes 0.
void CreaturePackRenderer::SetKeyMeshColor(const std::string& key, float alpha) {
  auto* regions = pack_asset ? pack_asset->CharacterData() : nullptr;
  if (!regions || !render_indices) return;
  const auto* part = regions->JsonData().meshes.Find(key);
  if (!part) return;
  const auto a = static_cast<uint8_t>(std::clamp(static_cast<int>(alpha), 0, 255));
  ForPointsOf(part->startIndex, part->endIndex, [&](uint32_t p) { colors[p].a = a; });
}

bool CreaturePackRenderer::reloadSkinSwap() {
  if (!pack_asset || !pack_asset->meta_data) return false;
  pack_asset->meta_data->buildSkinSwapIndices(skin_swap, pack_player->data->indices, skin_swap_indices, *pack_player);
  skin_swap_valid = true;
  prev_skin_swap = skin_swap;
  // Changes the triangle key, so a new swap with the same number of indices is still rebuilt.
  ++m_swapGeneration;
  return true;
}

// Restarts the composite even if the name is already active. Whether composites are played at all
// is up to use_composite_clips, which is not changed here.
void CreaturePackRenderer::setCompositeActiveClip(const std::string& name) {
  if (!pack_asset || !pack_asset->composite_player || !pack_player) return;
  composite_anim = name;
  pack_asset->composite_player->setActiveName(name, true, *pack_player);
}

void CreaturePackRenderer::UpdateRenderingData() {
  pt_index = uv_index = color_index = 0;
  render_indices = &pack_player->data->indices;
  const auto& pts = pack_player->render_points;
  const auto& ruv = pack_player->render_uvs;
  const auto& rcol = pack_player->render_colors;
  // Has to be set before FillFixedParts, which compares it with the value last filled in.
  normal_z = counter_clockwise ? -1.0f : 1.0f;
  total_num_pts = pack_player->renders_base_size;
  const size_t n = static_cast<size_t>(total_num_pts);
  FillFixedParts();
  {
    // Through plain pointers: the colour bytes may alias anything, so the
    // vectors' own pointers would be read again on every point.
    engine::Vector3* vertex = vertices.data();
    engine::Vector2* uv = uvs.data();
    engine::Color32* color = colors.data();
    const float* p = pts.data();
    const float* u = ruv.data();
    const uint8_t* c = rcol.data();
    for (size_t i = 0; i < n; ++i) {
      vertex[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
      // Flips the vertical coordinate: 0.25 becomes 0.75.
      uv[i] = {u[2 * i], 1.0f - u[2 * i + 1]};
      color[i] = {c[4 * i], c[4 * i + 1], c[4 * i + 2], c[4 * i + 3]};
    }
  }
  pt_index = static_cast<int>(3 * n);
  uv_index = static_cast<int>(2 * n);
  color_index = static_cast<int>(4 * n);

  processRegionAlphaOverrides();

  total_num_indices = static_cast<int>(render_indices->size());
  cur_z = 0.0f;
  for (const auto& region : pack_player->data->meshRegionsList) {
    // Region bounds are point numbers with both ends included. With the default offset the regions
    // lie at depths 0, 0.01, 0.02 and so on, in list order.
    for (uint32_t p = region.first; p <= region.second && p < n; ++p) vertices[p].z = cur_z;
    cur_z += region_offsets_z;
  }

  if (use_anchor_pts && pack_asset->anchor_points) {
    // Without a fixed anchor clip, the anchor follows the active one. An anchor of (1.5, -2) moves
    // the point (2, 1) to (0.5, 3).
    const std::string clip = anchor_pts_anim.empty() ? pack_player->activeAnimationName : anchor_pts_anim;
    auto it = pack_asset->anchor_points->find(clip);
    if (it != pack_asset->anchor_points->end()) {
      curAnchorPts = it->second;
      for (auto& v : vertices) {
        v.x -= curAnchorPts.x;
        v.y -= curAnchorPts.y;
      }
    }
  }

  // First all face and prop parts are hidden, then the chosen keys are shown; the other order
  // would hide those too.
  CleanKeyMeshColor("Face-");
  CleanKeyMeshColor("Prop-");
  for (const auto& k : m_EmotionKeys) SetKeyMeshColor(k, 255.0f);
  for (const auto& k : m_PropKeys) SetKeyMeshColor(k, 255.0f);

  if (skin_swap != prev_skin_swap && use_skin_swap) {
    reloadSkinSwap();
    skin_swap_triangles.assign(skin_swap_indices.size(), 0);
    // The list was just zeroed, so BuildTriangles must not take it as already built.
    m_trianglesBuilt = false;
  }
  const bool useSwap = skin_swap_valid && use_skin_swap;
  BuildTriangles(useSwap);

  active_mesh->SetVertices(vertices);
  active_mesh->SetColors(colors);
  active_mesh->SetUVs(uvs);
  HandOverFixedParts(useSwap ? skin_swap_triangles : triangles);
}
