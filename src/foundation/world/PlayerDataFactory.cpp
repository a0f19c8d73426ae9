/*
 * Holds the installed factory in one atomic shared pointer; a caller's copy from Instance stays
 * alive even if SetInstance replaces it.
 */
#include "foundation/world/PlayerDataFactory.h"

namespace Kestrix::BaseGame {

std::atomic<std::shared_ptr<PlayerDataFactory>> PlayerDataFactory::s_Instance;

std::shared_ptr<PlayerDataFactory> PlayerDataFactory::Instance() { return s_Instance.load(); }

void PlayerDataFactory::SetInstance(std::shared_ptr<PlayerDataFactory> factory) {
  s_Instance.exchange(std::move(factory));
}

}  // namespace Kestrix::BaseGame
