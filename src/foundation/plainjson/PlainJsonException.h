#pragma once
#include <stdexcept>
#include <string>

namespace Kestrix::BaseGame {

// A value the plain member mapping cannot write or read. Path names the
// member ("game.conf[0].tag"); it is also part of what().
class PlainJsonException : public std::runtime_error {
 public:
  PlainJsonException(const std::string& reason, const std::string& path)
      : std::runtime_error(path.empty() ? reason : reason + " Path '" + path + "'."), m_Reason(reason), m_Path(path) {}

  const std::string& Reason() const { return m_Reason; }
  const std::string& Path() const { return m_Path; }

 private:
  std::string m_Reason;
  std::string m_Path;
};

}  // namespace Kestrix::BaseGame
