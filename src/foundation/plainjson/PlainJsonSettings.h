#pragma once

namespace Kestrix::BaseGame {

// How the plain member mapping writes and reads objects.
struct PlainJsonSettings {
  // Writing: "$type" with the class name where a value's class differs from
  // the declared one. Reading: "$type" is honoured, but only for a declared
  // class (record registry or plain declarations) that fits the declared type.
  bool typeNames = false;
  // Reading: a key matches a member whatever its letter case when no member
  // has exactly that name.
  bool caseInsensitive = false;
  // Reading into an existing object: lists, maps and nested objects are
  // replaced by new ones instead of being added to or filled in.
  bool replaceOnRead = false;
  // Reading: a member whose value cannot be mapped is skipped, keeping its
  // value, and the reading goes on.
  bool ignoreErrors = false;
  // Writing: two spaces per level instead of compact text.
  bool indented = false;
};

}  // namespace Kestrix::BaseGame
