#pragma once
#include <cstdint>

namespace Framework {

// Why a story document was refused; the codes of the story-document group.
enum class StoryDocumentError : int32_t {
  Malformed = 0x180001,  // not JSON, or not the document's shape
  TooLarge,              // beyond the size, node or command limits
  UnsupportedVersion,
  UnknownCommandType,
  UnknownField,
  BadField,              // a field of the wrong kind or out of range
  RepeatedId,            // a node or command id, or a node name, used twice
  BrokenReference,       // a node id that no node of the document has
};

}  // namespace Framework
