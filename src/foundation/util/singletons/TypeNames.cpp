/*
 * Turns a run-time type into the dotted names used for objects and log lines: the demangled C++
 * name has its namespace separators rewritten, and the short form is cut from that result.
 */
#include "foundation/util/singletons/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Framework::Utils {

namespace {

std::string Demangled(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc, so the text is copied out before free; on
  // failure the pointer is null, free ignores it and the mangled name is returned.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name ? name : type.name();
  std::free(name);
  return text;
}

}  // namespace

std::string TypeNames::FullName(std::type_index type) {
  std::string text = Demangled(type);
  std::string out;
  out.reserve(text.size());
  int depth = 0;  // inside template arguments the separators stay as they are
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
      out += '.';
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

std::string TypeNames::ShortName(std::type_index type) {
  std::string full = FullName(type);
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    if (full[i] == '<') ++depth;
    if (full[i] == '>') --depth;
    // Ends just past the last dot outside template arguments: "Ns.Box<A::B>" gives "Box<A::B>",
    // and a name without dots stays whole.
    if (depth == 0 && full[i] == '.') start = i + 1;
  }
  return full.substr(start);
}

}  // namespace Framework::Utils
