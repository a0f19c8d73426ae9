#pragma once
// A value computed from the loaded configurations. The game defines none.
// Declare one at global scope of a .cpp:
//   KX_CONFIG_DERIVATIVE(Ns::MyDerivative, Kestrix::BaseGame::GameConfigDerivativeAttribute("Key"));
#include <functional>
#include <memory>

#include "foundation/config/GameConfigDerivativeAttribute.h"

namespace Kestrix::BaseGame {

class GameConfigCollection;

class GameConfigDerivative {
 public:
  virtual ~GameConfigDerivative() = default;
  virtual void ResolveFromGameConfig() = 0;

  // The owning collection, given before each resolve.
  GameConfigCollection* gameConfigCollection = nullptr;

  using Factory = std::function<std::shared_ptr<GameConfigDerivative>()>;
  static void Register(GameConfigDerivativeAttribute attribute, Factory factory);
};

template <class T>
struct GameConfigDerivativeRegistrar {
  explicit GameConfigDerivativeRegistrar(GameConfigDerivativeAttribute attribute) {
    GameConfigDerivative::Register(std::move(attribute), [] { return std::make_shared<T>(); });
  }
};

}  // namespace Kestrix::BaseGame

#define KX_CONFIG_DERIVATIVE(T, attr) KX_DETAIL_CONFIG_DERIVATIVE(T, attr, __COUNTER__)
#define KX_DETAIL_CONFIG_DERIVATIVE(T, attr, n) KX_DETAIL_CONFIG_DERIVATIVE2(T, attr, n)
#define KX_DETAIL_CONFIG_DERIVATIVE2(T, attr, n) \
  namespace {                                    \
  const ::Kestrix::BaseGame::GameConfigDerivativeRegistrar<T> kxConfigDerivative_##n(attr); \
  }
