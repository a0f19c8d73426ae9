/*
 * Passes the screens' reads and calls straight to the hub, looked up anew each time, and keeps no
 * state of its own. Handlers are added to the hub's two error events directly, while removing them
 * goes through Existing, which may answer with no hub.
 */
#include "flow/hub/HubScreenFlow.h"

#include "engine/core/Engine.h"
#include "flow/hub/FlowManager.h"

namespace Lanternfall {

namespace {

// The hub, unless the engine is going away: a view that goes with the last
// scene must not make a new hub.
FlowManager* Existing() {
  // The quitting flag can only be read from an engine that exists, so the null test comes first.
  engine::Engine* running = engine::Engine::TryCurrent();
  return running && !running->isQuitting() ? FlowManager::Instance() : nullptr;
}

}  // namespace

float HubScreenFlow::loadEpisodeProgression() const { return FlowManager::Instance()->loadEpisodeProgression; }

bool HubScreenFlow::waitForClick() const { return FlowManager::Instance()->waitForClick; }

void HubScreenFlow::SetWaitForClick(bool value) { FlowManager::Instance()->waitForClick = value; }

// Borrowed from the hub's shared pointer: null when no level is set, and not to be kept past a
// change of level.
const EpisodeInfo* HubScreenFlow::currentLevel() const { return FlowManager::Instance()->currentLevel().get(); }

void HubScreenFlow::GoHome(float delay) { FlowManager::Instance()->GoHome(delay); }

void HubScreenFlow::ReloadGame() { FlowManager::Instance()->ReloadGame(); }

HubScreenFlow::Token HubScreenFlow::AddNetworkErrorHandler(ErrorHandler handler) {
  return FlowManager::Instance()->onNetworkError.Add(std::move(handler));
}

void HubScreenFlow::RemoveNetworkErrorHandler(Token token) {
  if (FlowManager* hub = Existing()) hub->onNetworkError.Remove(token);
}

// The token belongs to this event alone and must go back through RemoveLoadingErrorHandler.
HubScreenFlow::Token HubScreenFlow::AddLoadingErrorHandler(ErrorHandler handler) {
  return FlowManager::Instance()->onLoadingError.Add(std::move(handler));
}

void HubScreenFlow::RemoveLoadingErrorHandler(Token token) {
  if (FlowManager* hub = Existing()) hub->onLoadingError.Remove(token);
}

}  // namespace Lanternfall
