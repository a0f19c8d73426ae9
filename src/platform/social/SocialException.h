#pragma once
#include <stdexcept>

namespace Vantorel::Social {

// Missing or unreadable social settings: the operation that needed them ends.
class SocialException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Vantorel::Social
