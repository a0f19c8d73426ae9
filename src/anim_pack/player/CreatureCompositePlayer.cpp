/*
 * Plays a composite, a named list of clip ranges, by driving a CreaturePackPlayer that the caller
 * passes in on each call. setActiveName selects the list and starts its first step; update then
 * moves the player's time and goes to the next step when a range ends. The position lives in
 * active_name and active_idx, so each step is started through setupForSubClip.
 */
#include "anim_pack/player/CreatureCompositePlayer.h"

#include "anim_pack/player/CreaturePackPlayer.h"

bool CreatureCompositePlayer::hasCompositeName(const std::string& name) const {
  const auto* steps = composite_clips.Find(name);
  return steps && !steps->empty();
}

void CreatureCompositePlayer::setActiveName(const std::string& name, bool forceReset,
                                            CreaturePackModule::CreaturePackPlayer& player) {
  if (name == active_name && !forceReset) return;
  active_name = name;
  active_idx = 0;
  if (hasCompositeName(name)) setupForSubClip(player, 0);
}

void CreatureCompositePlayer::setupForSubClip(CreaturePackModule::CreaturePackPlayer& player, int step) {
  if (!hasCompositeName(active_name)) return;
  const auto& steps = *composite_clips.Find(active_name);
  if (step < 0 || static_cast<size_t>(step) >= steps.size()) return;
  const auto& s = steps[static_cast<size_t>(step)];
  player.setActiveAnimation(s.name);
  // Must follow setActiveAnimation, which puts the clip back to its own start time.
  player.setRunTime(static_cast<float>(s.start_frame), s.name);
}

void CreatureCompositePlayer::update(float delta, CreaturePackModule::CreaturePackPlayer& player, bool shouldLoop) {
  if (!hasCompositeName(active_name)) return;
  const auto& steps = *composite_clips.Find(active_name);
  if (active_idx < 0 || static_cast<size_t>(active_idx) >= steps.size()) active_idx = 0;
  const int last = static_cast<int>(steps.size()) - 1;
  const auto& current = steps[static_cast<size_t>(active_idx)];
  const float t0 = player.getRunTime();
  if (!shouldLoop && t0 >= static_cast<float>(current.end_frame) && active_idx == last) return;
  // The wrap at a clip's end shows up below as t1 < t0.
  player.isLooping = true;
  player.stepTime(delta);
  const float t1 = player.getRunTime();
  if (!(t1 < t0 || t1 > static_cast<float>(current.end_frame))) return;
  const int next = (active_idx + 1) % static_cast<int>(steps.size());
  // After the last step next is 0, so without looping the time is held at end_frame and later
  // calls return early.
  if (next <= active_idx && !shouldLoop) {
    player.setRunTime(static_cast<float>(current.end_frame));
    return;
  }
  active_idx = next;
  setupForSubClip(player, next);
}
