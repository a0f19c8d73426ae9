#pragma once
#include <exception>
#include <string>

namespace Kestrix::BaseGame {

// Text form of an exception chain for logs: one block per level, outermost first,
// inner levels found through std::nested_exception.
class ExceptionUtil {
 public:
  static std::string FlattenException(const std::exception& exception);
  // A null pointer gives "Exception is Null".
  static std::string FlattenException(std::exception_ptr exception);
};

}  // namespace Kestrix::BaseGame
