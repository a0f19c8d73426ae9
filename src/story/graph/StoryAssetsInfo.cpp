/*
 * Declares the JSON form of an episode's asset lists, each keyed by its member's name.
 */
#include "story/graph/StoryAssetsInfo.h"

#include "foundation/plainjson/PlainJsonRegistration.h"

KX_PLAIN_CLASS(Framework::StoryAssetsInfo) {
  KX_PLAIN("characters", characters);
  KX_PLAIN("backgrounds", backgrounds);
  KX_PLAIN("soundbanks", soundbanks);
}

Framework::StoryAssetsInfo::~StoryAssetsInfo() = default;
