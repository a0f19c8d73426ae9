#pragma once
#include <stdexcept>

namespace CreaturePackModule {

// A pack, split clip or side file that breaks the format; nothing of it is kept.
class CreaturePackLoadException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace CreaturePackModule
