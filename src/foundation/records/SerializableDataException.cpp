/*
 * Builds the positioned form of a reading error, where what() carries the whole sentence and
 * Reason() keeps the bare reason.
 */
#include "foundation/records/SerializableDataException.h"

namespace Kestrix::BaseGame {

SerializableDataException::SerializableDataException(const std::string& reason, int line, int position)
    : std::runtime_error("caught exception: " + reason + ", line number: " + std::to_string(line) +
                         ", position: " + std::to_string(position)),
      m_Reason(reason),
      m_Line(line),
      m_Position(position) {}

}  // namespace Kestrix::BaseGame
