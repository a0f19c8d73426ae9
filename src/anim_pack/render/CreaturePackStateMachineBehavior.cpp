/*
 * Applies an animator state's clip choice to the renderer. On entry a composite with the given
 * name takes precedence over a plain clip; on update the end of a custom range is reported through
 * an animator flag.
 */
#include "anim_pack/render/CreaturePackStateMachineBehavior.h"

#include "anim_pack/assets/CreaturePackAsset.h"
#include "anim_pack/render/CreaturePackRenderer.h"
#include "engine/anim/Animator.h"

void CreaturePackStateMachineBehavior::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  auto* r = pack_renderer;
  if (!r) return;
  // Cleared first, so a composite from the previous state does not keep running.
  r->use_composite_clips = false;
  auto* asset = r->pack_asset;
  if (asset && asset->composite_player && asset->composite_player->hasCompositeName(play_animation_name)) {
    r->use_composite_clips = true;
    r->setCompositeActiveClip(play_animation_name);
    return;
  }
  auto* player = r->pack_player.get();
  if (!player) return;
  if (do_blending) player->blendToAnimation(play_animation_name, blend_delta);
  else player->setActiveAnimation(play_animation_name);
  if (custom_clip_range && player->runTimeMap.count(play_animation_name)) {
    player->isLooping = false;
    // Set after the clip switch, which resets the run time to the clip's start.
    player->setRunTime(static_cast<float>(custom_start_frame), play_animation_name);
    animator.SetBool("CustomRangeDone", false);
  }
}

void CreaturePackStateMachineBehavior::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  auto* r = pack_renderer;
  // An empty or reversed range never reports its end.
  if (!r || !r->pack_player || !custom_clip_range || custom_start_frame >= custom_end_frame) return;
  if (r->pack_player->getRunTime() >= static_cast<float>(custom_end_frame)) animator.SetBool("CustomRangeDone", true);
}
