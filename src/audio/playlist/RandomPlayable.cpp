/*
 * Picks an event by a uniform index from AudioRandom, so seeding that makes the picks repeatable.
 */
#include "audio/playlist/RandomPlayable.h"

#include "audio/playlist/AudioRandom.h"

namespace Vantorel::Audio {

std::string RandomPlayable::GetAudioEvent() {
  if (randomList.empty()) return {};
  return randomList[static_cast<size_t>(AudioRandom::Range(0, static_cast<int>(randomList.size())))];
}

}  // namespace Vantorel::Audio
