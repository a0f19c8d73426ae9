#pragma once
#include "ui/screens/IScreenFlow.h"

namespace Lanternfall {

// The flow hub as the screens call it: the running FlowManager.
class HubScreenFlow : public UI::IScreenFlow {
 public:
  float loadEpisodeProgression() const override;
  bool waitForClick() const override;
  void SetWaitForClick(bool value) override;
  const EpisodeInfo* currentLevel() const override;
  void GoHome(float delay) override;
  void ReloadGame() override;
  Token AddNetworkErrorHandler(ErrorHandler handler) override;
  void RemoveNetworkErrorHandler(Token token) override;
  Token AddLoadingErrorHandler(ErrorHandler handler) override;
  void RemoveLoadingErrorHandler(Token token) override;
};

}  // namespace Lanternfall
