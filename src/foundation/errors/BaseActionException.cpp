/*
 * Builds action errors and turns them, with their chain of inner errors, into text. The
 * constructors set the nested_exception part explicitly, because its default constructor captures
 * whatever exception is being handled. ToString and DescribePointer then call each other down the
 * chain until an error has no inner one or is of another class.
 */
#include "foundation/errors/BaseActionException.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Kestrix::BaseGame {

namespace {

// Made at load time, when no exception is being handled: assigning it clears
// whatever std::nested_exception captured in a handler.
const std::nested_exception kNoInner;

// Turns a mangled name such as N7Kestrix8BaseGame19BaseActionExceptionE into
// Kestrix::BaseGame::BaseActionException. The demangler allocates with malloc, hence std::free; on
// failure the mangled name is returned.
std::string ClassNameOf(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// An exception_ptr can't be inspected directly, so it is rethrown and caught by type.
// BaseActionException must come before std::exception, its base, or the code and inner chain would
// be lost. The pointer must not be null; ToString checks that first.
std::string DescribePointer(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const BaseActionException& e) {
    return e.ToString();
  } catch (const std::exception& e) {
    return BaseActionException::DescribeException(e);
  } catch (...) {
    return "Unknown exception";
  }
}

}  // namespace

BaseActionException::BaseActionException()
    : std::runtime_error(DefaultMessage("Kestrix::BaseGame::BaseActionException")) {
  static_cast<std::nested_exception&>(*this) = kNoInner;
}

BaseActionException::BaseActionException(int32_t code, const std::string& message)
    : std::runtime_error(message), m_Code(code) {
  static_cast<std::nested_exception&>(*this) = kNoInner;
}

// A null innerException leaves no inner error, even when this runs inside a catch block.
BaseActionException::BaseActionException(int32_t code, const std::string& message,
                                         std::exception_ptr innerException)
    : std::runtime_error(message), m_Code(code) {
  static_cast<std::nested_exception&>(*this) = kNoInner;
  if (!innerException) return;
  try {
    std::rethrow_exception(innerException);
  } catch (...) {
    // Captures the inner exception as the current one.
    static_cast<std::nested_exception&>(*this) = std::nested_exception();
  }
}

std::string BaseActionException::DefaultMessage(const char* className) {
  return std::string("Exception of type '") + className + "' was thrown.";
}

std::string BaseActionException::DescribeException(const std::exception& exception) {
  // typeid on a polymorphic reference gives the dynamic class, so a derived error shows its own
  // name.
  return ClassNameOf(typeid(exception)) + ": " + exception.what();
}

std::string BaseActionException::ToString() const {
  // The longest prefix, such as [0xFFFFFFFF] for code -1, takes 12 characters and the terminator,
  // so 16 bytes are enough.
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "[0x%X]", static_cast<unsigned>(m_Code));
  std::string text = prefix + DescribeException(*this);
  if (std::exception_ptr inner = nested_ptr()) {
    text += " ---> " + DescribePointer(inner);
    text += "\n   --- End of inner exception stack trace ---";
  }
  return text;
}

}  // namespace Kestrix::BaseGame
