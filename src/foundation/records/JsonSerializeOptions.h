#pragma once

namespace Kestrix::BaseGame {

struct JsonSerializeOptions {
  // Reading: an unregistered "s_t" name makes the object read as none instead of failing.
  bool ignoreMissedClass = false;
  // Writing: indented text instead of the compact form.
  bool prettyOutput = false;
  // Reading: an enumeration value that cannot be converted reads as none instead of failing.
  bool ignoreUndefinedEnumType = false;

  // All false; used wherever no options are given.
  static const JsonSerializeOptions DefaultJsonSerializeOptions;
};

}  // namespace Kestrix::BaseGame
