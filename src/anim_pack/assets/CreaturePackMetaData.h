#pragma once
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "anim_pack/loader/Tuple.h"
#include "foundation/base/OrderedMap.h"

namespace CreaturePackModule {
class CreaturePackPlayer;
}

// The names of the mesh parts of a pack: each mesh's range of the triangle index list,
// the meshes in region order and the meshes of each clothing (skin swap).
class CreaturePackMetaData {
 public:
  int getNumMeshIndices(const std::string& mesh) const;
  void genSortedMeshNames(const CreaturePackModule::CreaturePackPlayer& player);
  // The source indices of the swap's meshes in region order; false and an empty
  // list when the swap is unknown.
  bool buildSkinSwapIndices(const std::string& swapName, std::span<const uint32_t> srcIndices,
                            std::vector<int>& dstIndices, const CreaturePackModule::CreaturePackPlayer& player);
  void clear();

  Kestrix::BaseGame::OrderedMap<std::string, CreaturePackUtils::Tuple<int, int>> mesh_map;
  std::vector<std::string> mesh_sorted_names;
  Kestrix::BaseGame::OrderedMap<std::string, std::set<std::string>> skin_swaps;
  std::set<std::string> active_skin_swap_names;
};
