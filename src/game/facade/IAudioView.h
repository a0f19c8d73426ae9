#pragma once
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall::Data {

// The game audio facade, read for the progression snapshot.
class IAudioView {
 public:
  virtual ~IAudioView() = default;
  // The names of the tracked music now playing.
  virtual std::vector<Kestrix::BaseGame::Nullable<std::string>> PlayingBGMList() const = 0;
};

}  // namespace Lanternfall::Data
