/*
 * Runs the base-resource start-up as one shared routine: a caller that finds none running starts
 * Run, and the others wait on the same outcome. Run keeps to the order the facade needs, from
 * adding the source through Initialize and Verify to UpdateResource, and only then loads the
 * settings.
 */
#include "resources/game/GameReourceExtensions.h"

#include "game/shell/GameGlobalConfig.h"
#include "game/shell/GameGlobalConfigManager.h"

namespace Lanternfall {

GameReourceExtensions::StartUpStep& GameReourceExtensions::socialStartUp() {
  static StartUpStep step;
  return step;
}

std::shared_ptr<GameResource::Outcome>& GameReourceExtensions::running() {
  static std::shared_ptr<GameResource::Outcome> outcome;
  return outcome;
}

engine::Routine GameReourceExtensions::TryInitializeBaseRes(GameResource* resource, bool froce) {
  if (!IsRunning()) {
    if (!froce && isInited) co_return;
    running() = resource->StartHere(Run(resource));
  }
  co_await GameResource::WaitFor(running());
}

engine::Routine GameReourceExtensions::Run(GameResource* resource) {
  resource->AddLocalUpdateSource(GameResource::AutomaticPriority);
  co_await resource->Initialize();
  resource->Verify();
  co_await resource->UpdateResource();
  co_await resource->LoadAsset<GameGlobalConfig>("gameconfig", "GameGlobalConfig",
                                                 [](std::shared_ptr<GameGlobalConfig> config) {
                                                   GameGlobalConfigManager::Instance().SetCurrentConfig(std::move(config));
                                                 });
  if (const StartUpStep& social = socialStartUp()) co_await social(*resource);
  // Reached only when no step threw, so a first start-up that fails is run again by the next call.
  isInited = true;
}

}  // namespace Lanternfall
