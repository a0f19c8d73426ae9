#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// A configuration's JSON object as text; the client never reads these.
class JsonRepresentationDTO : public SerializableDataBase {
 public:
  Nullable<std::string> Key;               // "key"
  Nullable<std::string> JsonObjectString;  // "json_object"
  Nullable<std::string> Signature;         // "signature"
};

}  // namespace Kestrix::BaseGame
