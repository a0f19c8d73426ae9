/*
 * Walks a chain of nested exceptions and writes one block per level. Both overloads share
 * AppendChain, which rethrows each pointer to inspect it. Failures while building the text yield a
 * fixed message instead of an exception.
 */
#include "foundation/base/ExceptionUtil.h"

namespace Kestrix::BaseGame {

namespace {

const char* const kUnknownMessage = "Unknown exception";

// C++ exceptions carry no trace, so the trace line stays empty.
void AppendLevel(std::string& out, int level, const char* message) {
  out += "L:";
  out += std::to_string(level);
  out += "Message:";
  out += message;
  out += "\nStackTrace:\n";
}

// The cast succeeds only when the thrown object also derives from std::nested_exception, as those
// made by std::throw_with_nested do.
std::exception_ptr InnerOf(const std::exception& e) {
  auto* nested = dynamic_cast<const std::nested_exception*>(&e);
  return nested ? nested->nested_ptr() : nullptr;
}

void AppendChain(std::string& out, std::exception_ptr current, int level) {
  for (; current; ++level) {
    std::exception_ptr inner;
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      AppendLevel(out, level, e.what());
      inner = InnerOf(e);
    } catch (const std::nested_exception& nested) {
      AppendLevel(out, level, kUnknownMessage);
      inner = nested.nested_ptr();
    } catch (...) {
      // Leaves inner null, so the chain ends here.
      AppendLevel(out, level, kUnknownMessage);
    }
    current = inner;
  }
}

}  // namespace

std::string ExceptionUtil::FlattenException(const std::exception& exception) {
  try {
    std::string out;
    AppendLevel(out, 0, exception.what());
    // Level 0 was written from the reference, so the chain starts at 1: A around B gives
    // "L:0Message:A" and then "L:1Message:B".
    AppendChain(out, InnerOf(exception), 1);
    return out;
  } catch (...) {
    return "Failed to FlattenException";
  }
}

std::string ExceptionUtil::FlattenException(std::exception_ptr exception) {
  if (!exception) return "Exception is Null";
  try {
    std::string out;
    AppendChain(out, exception, 0);
    return out;
  } catch (...) {
    return "Failed to FlattenException";
  }
}

}  // namespace Kestrix::BaseGame
