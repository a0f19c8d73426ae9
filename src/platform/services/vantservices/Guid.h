/*
 * Holds an id as plain text, without checking or normalising its form.
 */
#pragma once
#include <string>

namespace VantServices {

class Guid {
 public:
  explicit Guid(std::string text) : text_(std::move(text)) {}
  std::string getTextUtf8() const { return text_; }

 private:
  std::string text_;
};

}  // namespace VantServices
