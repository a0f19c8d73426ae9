#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/redirect/TargetServerResponseDTO.h"

namespace Kestrix::BaseGame::Redirection {

// The redirect reply, read by member name. Not a record: it derives from
// SerializableDataBase only so that the plain mapping can carry it.
class TargetServerResponse : public SerializableDataBase {
 public:
  std::shared_ptr<TargetServerResponseDTO> Result;
  int32_t ErrorCode = 0;
  Nullable<std::string> ErrorMessage;

  // Keys match member names exactly, else whatever their letter case; unknown keys
  // are skipped. Null for an empty body or "null". Throws
  // engine::json::JsonReaderException on malformed text and PlainJsonException
  // on a value that does not fit its member.
  static std::shared_ptr<TargetServerResponse> FromJson(std::string_view text);
  std::string ToJson() const;
};

}  // namespace Kestrix::BaseGame::Redirection
