#pragma once
#include <string>
#include <vector>

#include "foundation/base/OrderedMap.h"

namespace CreaturePackModule {
class CreaturePackPlayer;
}

// One step of a composite clip: a range of frames of a clip.
class CreatureCompositeClip {
 public:
  CreatureCompositeClip() = default;
  CreatureCompositeClip(std::string name, int start_frame, int end_frame)
      : name(std::move(name)), start_frame(start_frame), end_frame(end_frame) {}
  std::string name;
  int start_frame = 0;
  int end_frame = 0;
};

// Plays a named sequence of clip ranges; filled from the pack meta JSON.
class CreatureCompositePlayer {
 public:
  // A name with at least one step; a composite without steps counts as unknown.
  bool hasCompositeName(const std::string& name) const;
  void setActiveName(const std::string& name, bool forceReset, CreaturePackModule::CreaturePackPlayer& player);
  void setupForSubClip(CreaturePackModule::CreaturePackPlayer& player, int step);
  void update(float delta, CreaturePackModule::CreaturePackPlayer& player, bool shouldLoop);

  std::string active_name;
  int active_idx = 0;
  Kestrix::BaseGame::OrderedMap<std::string, std::vector<CreatureCompositeClip>> composite_clips;
};
