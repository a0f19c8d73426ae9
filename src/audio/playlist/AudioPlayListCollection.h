#pragma once
#include <memory>
#include <string>

#include "audio/playlist/AudioPlayList.h"
#include "foundation/base/OrderedMap.h"

namespace Vantorel::Audio {

// Play lists by name. The flow hub makes the loaded one current at start-up.
class AudioPlayListCollection {
 public:
  Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<AudioPlayList>> collection;

  // Null when none is current.
  static std::shared_ptr<AudioPlayListCollection> Current() { return current_; }
  static void SetCurrent(std::shared_ptr<AudioPlayListCollection> collection) {
    current_ = std::move(collection);
  }

  // Null when the collection has no list of that name.
  std::shared_ptr<AudioPlayList> Find(const std::string& name) const;

 private:
  static inline std::shared_ptr<AudioPlayListCollection> current_;
};

}  // namespace Vantorel::Audio
