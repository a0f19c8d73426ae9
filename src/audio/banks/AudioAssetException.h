#pragma once
#include <stdexcept>
#include <string>

namespace Vantorel::Audio {

// A content document of the audio library that does not fit its shape; the
// message says where ("banks[0].audioDic.click.clip: ...").
class AudioAssetException : public std::runtime_error {
 public:
  explicit AudioAssetException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Vantorel::Audio
