#pragma once
#include <string>

namespace Kestrix::BaseGame {

// The key under which a derivative class is kept in every collection.
class GameConfigDerivativeAttribute {
 public:
  explicit GameConfigDerivativeAttribute(std::string derivativeKey) : DerivativeKey(std::move(derivativeKey)) {}
  std::string DerivativeKey;
};

}  // namespace Kestrix::BaseGame
