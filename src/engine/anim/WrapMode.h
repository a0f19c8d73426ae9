#pragma once

namespace engine {

// What a curve does before its first key and after its last. Default, Once, Clamp
// and ClampForever all hold the end key's value.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

}  // namespace engine
