#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// The session's deterministic generator shared by every replay handler.
class IRandom {
 public:
  virtual ~IRandom() = default;
  virtual void SetSeed(std::int64_t seed) = 0;
  virtual int Next() = 0;
  virtual int Next(int max) = 0;
  virtual int Next(int min, int max) = 0;
  virtual void Rescue(std::int64_t state) = 0;
  virtual std::int64_t GetState() = 0;
};

}  // namespace Kestrix::BaseGame
