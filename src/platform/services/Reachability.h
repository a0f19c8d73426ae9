#pragma once

namespace Lanternfall::Platform {

// How the device reaches the internet. This machine has no mobile data; it
// reaches its game server over the local network (or loopback).
class Reachability {
 public:
  enum class Kind { NotReachable, Carrier, LocalArea };
  static Kind Current() { return Kind::LocalArea; }
};

}  // namespace Lanternfall::Platform
