/*
 * Checks a play list before it is played and words the first problem found. Loops are opened one
 * level deep, and their entries pass the same check as top-level items. A list with no items at
 * all passes.
 */
#include "audio/playlist/AudioPlayList.h"

#include "audio/playlist/LoopControl.h"
#include "audio/playlist/RandomPlayable.h"

namespace Vantorel::Audio {

namespace {

std::string CheckPlayable(const AudioPlayable* playable, const std::string& where) {
  if (!playable) return where + " is none";
  if (const auto* random = dynamic_cast<const RandomPlayable*>(playable);
      random && random->randomList.empty()) {
    return where + " is a random item with no events";
  }
  return {};
}

}  // namespace

std::string AudioPlayList::Validate() const {
  if (bpm <= 0) return "its bpm is " + std::to_string(bpm) + ", not above 0";
  for (size_t i = 0; i < playList.size(); ++i) {
    const std::string where = "item " + std::to_string(i);
    const AudioControl* item = playList[i].get();
    // A null item fails this cast and the one to AudioPlayable below, so it is reported as none.
    // An empty random item at entry 1 of a loop at index 2 gives "item 2 entry 1 is a random item
    // with no events".
    if (const auto* loop = dynamic_cast<const LoopControl*>(item)) {
      if (loop->loopList.empty()) return where + " is an empty loop";
      for (size_t j = 0; j < loop->loopList.size(); ++j) {
        std::string error = CheckPlayable(loop->loopList[j].get(), where + " entry " + std::to_string(j));
        if (!error.empty()) return error;
      }
      continue;
    }
    std::string error = CheckPlayable(dynamic_cast<const AudioPlayable*>(item), where);
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace Vantorel::Audio
