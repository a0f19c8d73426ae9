#pragma once
#include <stdexcept>
#include <string>

namespace Kestrix::BaseGame {

// A reading error of the record serializers. Positioned errors carry the text
// "caught exception: {0}, line number: {1}, position: {2}"; Reason() is {0}.
class SerializableDataException : public std::runtime_error {
 public:
  explicit SerializableDataException(const std::string& message)
      : std::runtime_error(message), m_Reason(message) {}
  SerializableDataException(const std::string& reason, int line, int position);

  const std::string& Reason() const { return m_Reason; }
  // 0 when the error has no position.
  int LineNumber() const { return m_Line; }
  int Position() const { return m_Position; }

 private:
  std::string m_Reason;
  int m_Line = 0;
  int m_Position = 0;
};

}  // namespace Kestrix::BaseGame
