/*
 * Looks a list up by name and shares ownership of it with the caller.
 */
#include "audio/playlist/AudioPlayListCollection.h"

namespace Vantorel::Audio {

std::shared_ptr<AudioPlayList> AudioPlayListCollection::Find(const std::string& name) const {
  const auto* found = collection.Find(name);
  return found ? *found : nullptr;
}

}  // namespace Vantorel::Audio
