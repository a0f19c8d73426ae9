#pragma once
#include <memory>
#include <string>

#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall {

// Base of small JSON reply records: their public members are read by name
// (exact first, then whatever the letter case); unknown keys are ignored.
// T is declared with KX_PLAIN_CLASS.
template <class T>
class MessageRespBase : public Kestrix::BaseGame::SerializableDataBase {
 public:
  // Throws on malformed text or a value that does not fit its member.
  static std::shared_ptr<T> CreateFromJSON(const std::string& jsonString) {
    Kestrix::BaseGame::PlainJsonSettings settings;
    settings.caseInsensitive = true;
    return Kestrix::BaseGame::PlainJsonMapping::Deserialize<T>(jsonString, settings);
  }

 protected:
  MessageRespBase() = default;
};

}  // namespace Lanternfall
