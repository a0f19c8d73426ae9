#pragma once
#include <string>

namespace VantServices {

// The library's own text, UTF-8.
class String {
 public:
  explicit String(std::string text) : text_(std::move(text)) {}
  const std::string& getUtf8() const { return text_; }

 private:
  std::string text_;
};

}  // namespace VantServices
