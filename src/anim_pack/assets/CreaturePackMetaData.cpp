/*
 * Answers which triangle indices belong to a named mesh or to a skin swap. genSortedMeshNames puts
 * the meshes into the region order of the pack, and buildSkinSwapIndices walks that order to
 * collect the indices of one swap. Ranges include both ends and are checked against the index list
 * before it is read.
 */
#include "anim_pack/assets/CreaturePackMetaData.h"

#include <algorithm>
#include <limits>

#include "anim_pack/player/CreaturePackPlayer.h"
#include "engine/device/Log.h"

namespace {

// A range of the index list that lies inside it; a damaged meta file never reads past it.
bool InsideIndices(const CreaturePackUtils::Tuple<int, int>& r, size_t count) {
  return r.item1 >= 0 && r.item1 <= r.item2 && static_cast<size_t>(r.item2) < count;
}

}  // namespace

int CreaturePackMetaData::getNumMeshIndices(const std::string& mesh) const {
  const auto* r = mesh_map.Find(mesh);
  // Both ends count, so the range 6 to 11 gives 6 indices; an unknown mesh gives 0.
  return r ? r->item2 - r->item1 + 1 : 0;
}

void CreaturePackMetaData::genSortedMeshNames(const CreaturePackModule::CreaturePackPlayer& player) {
  mesh_sorted_names.clear();
  if (!player.data) return;
  const auto& indices = player.data->indices;
  for (const auto& region : player.data->meshRegionsList) {
    for (const auto& [name, range] : mesh_map) {
      if (!InsideIndices(range, indices.size())) {
        engine::Log::Error("mesh " + name + " of the pack meta data lies outside the triangle indices");
        continue;
      }
      // A mesh is matched to a region by the lowest and highest vertex its triangles use. Indices
      // 4 5 6 6 5 7 give 4 and 7, which fits only a region with exactly that pair.
      uint32_t lo = std::numeric_limits<uint32_t>::max();
      uint32_t hi = 0;
      for (int i = range.item1; i <= range.item2; ++i) {
        lo = std::min(lo, indices[static_cast<size_t>(i)]);
        hi = std::max(hi, indices[static_cast<size_t>(i)]);
      }
      if (lo == region.first && hi == region.second) mesh_sorted_names.push_back(name);
    }
  }
}

bool CreaturePackMetaData::buildSkinSwapIndices(const std::string& swapName, std::span<const uint32_t> src,
                                                std::vector<int>& dst,
                                                const CreaturePackModule::CreaturePackPlayer& player) {
  // The order is worked out once and reused until the list is empty again, for example after
  // clear.
  if (mesh_sorted_names.empty()) genSortedMeshNames(player);
  const auto* swap = skin_swaps.Find(swapName);
  if (!swap) {
    dst.clear();
    return false;
  }
  active_skin_swap_names.clear();
  for (const auto& [name, range] : mesh_map)
    if (swap->count(name)) active_skin_swap_names.insert(name);
  dst.clear();
  for (const auto& name : mesh_sorted_names) {
    if (!swap->count(name)) continue;
    const auto& r = *mesh_map.Find(name);
    // src is the caller's list and may differ in length from the one used for sorting, so the
    // range is tested again.
    if (!InsideIndices(r, src.size())) continue;
    for (int i = r.item1; i <= r.item2; ++i) dst.push_back(static_cast<int>(src[static_cast<size_t>(i)]));
  }
  return true;
}

void CreaturePackMetaData::clear() {
  mesh_map = {};
  mesh_sorted_names.clear();
  skin_swaps = {};
}
