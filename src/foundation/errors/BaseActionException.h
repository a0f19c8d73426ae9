#pragma once
// The error carrier of all action processing: an integer code and an English
// message. The inner exception, when given, is the std::nested_exception part,
// so the standard nesting helpers and the exception flattener see it.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace Kestrix::BaseGame {

class BaseActionException : public std::runtime_error, public std::nested_exception {
 public:
  BaseActionException();
  BaseActionException(int32_t code, const std::string& message);
  BaseActionException(int32_t code, const std::string& message, std::exception_ptr innerException);

  int32_t Code() const { return m_Code; }
  std::string Message() const { return what(); }
  std::exception_ptr InnerException() const { return nested_ptr(); }

  // "[0x" + code in upper-case hex + "]" + class name + ": " + message, then
  // the inner exception's text as " ---> ..." when there is one.
  std::string ToString() const;

  // "Ns::Class: message" of any exception (the ToString of ours).
  static std::string DescribeException(const std::exception& exception);

 protected:
  // Message of the argument-less constructors.
  static std::string DefaultMessage(const char* className);

 private:
  int32_t m_Code = 0;
};

}  // namespace Kestrix::BaseGame
