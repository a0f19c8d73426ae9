/*
 * Starts one snapshot transition on Awake and another on OnDestroy, not on enabling or disabling;
 * an unset snapshot is skipped.
 */
#include "audio/settings/AudioSnapshotControl.h"

void AudioSnapshotControl::Awake() {
  if (onEnable) onEnable->TransitionTo(onEnableTime);
}

void AudioSnapshotControl::OnDestroy() {
  if (onDisable) onDisable->TransitionTo(onDisableTime);
}
