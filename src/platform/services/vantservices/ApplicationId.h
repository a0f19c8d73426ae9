#pragma once
#include <string>

namespace VantServices {

// The application's id, given as GUID text.
class ApplicationId {
 public:
  explicit ApplicationId(std::string guidText) : text_(std::move(guidText)) {}
  const std::string& guidText() const { return text_; }

 private:
  std::string text_;
};

}  // namespace VantServices
