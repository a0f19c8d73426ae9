/*
 * Provides a routine that completes after one frame, so a caller awaiting it is held up no longer
 * than that, whatever it passes in.
 */
#include "story/game/Director.h"

namespace Lanternfall {

engine::Routine Director::PlayDirector(std::shared_ptr<const Framework::ICharacterDefinition> character,
                                       std::shared_ptr<const void> background, std::shared_ptr<const void> directorData,
                                       std::function<void()> onComplete) {
  (void)character;
  (void)background;
  (void)directorData;
  (void)onComplete;
  co_await engine::NextFrame{};
}

}  // namespace Lanternfall
