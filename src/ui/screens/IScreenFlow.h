#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "game/shell/EpisodeInfo.h"

namespace Lanternfall::UI {

// The flow hub as the screens call it. The hub lies above the screens and
// installs itself with ScreenFlow::Install; until then the screens do without.
class IScreenFlow {
 public:
  using RetryAction = std::function<void()>;
  // Takes the retry action the hub offers (maybe none).
  using ErrorHandler = std::function<void(RetryAction)>;
  using Token = uint64_t;

  virtual ~IScreenFlow() = default;

  // The episode load's progress, 0 to 1.
  virtual float loadEpisodeProgression() const = 0;
  // Set by the loading screen's tap; the episode road waits for it.
  virtual bool waitForClick() const = 0;
  virtual void SetWaitForClick(bool value) = 0;
  // The episode being loaded or played; null when there is none.
  virtual const EpisodeInfo* currentLevel() const = 0;
  // Back to the title after delay seconds; with 0 the whole return is done
  // before the call returns.
  virtual void GoHome(float delay) = 0;
  // Back to the title after a second, as after a refused change.
  virtual void ReloadGame() = 0;

  virtual Token AddNetworkErrorHandler(ErrorHandler handler) = 0;
  virtual void RemoveNetworkErrorHandler(Token token) = 0;
  virtual Token AddLoadingErrorHandler(ErrorHandler handler) = 0;
  virtual void RemoveLoadingErrorHandler(Token token) = 0;
};

}  // namespace Lanternfall::UI
