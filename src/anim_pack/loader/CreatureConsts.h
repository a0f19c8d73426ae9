#pragma once

namespace CreaturePackModule {

// Slots of a split clip array.
struct CreatureConsts {
  static inline int SPLIT_VTYPE_IDX = 0;
  static inline int SPLIT_CLIP_NAME_IDX = 1;
  static inline int SPLIT_CLIP_RANGE_IDX = 2;
  static inline int SPLIT_CLIP_ANIM_IDX = 4;
};

}  // namespace CreaturePackModule
