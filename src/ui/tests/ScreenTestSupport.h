#pragma once
// A flow hub stand-in for the screen tests: the progress, the tap flag and
// the current episode are set by the test; GoHome calls are recorded (and a
// GoHome(0) can load a scene, as the real return to the title does).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/EpisodeInfo.h"
#include "ui/screens/IScreenFlow.h"
#include "ui/screens/ScreenFlow.h"

namespace ScreenTest {

class FakeScreenFlow : public Lanternfall::UI::IScreenFlow {
 public:
  float loadEpisodeProgression() const override { return progress; }
  bool waitForClick() const override { return clicked; }
  void SetWaitForClick(bool value) override {
    clicked = value;
    ++waitForClickSets;
  }
  const Lanternfall::EpisodeInfo* currentLevel() const override { return level ? &*level : nullptr; }
  void GoHome(float delay) override {
    goHomeDelays.push_back(delay);
    if (onGoHome) onGoHome(delay);
  }
  void ReloadGame() override { ++reloads; }
  Token AddNetworkErrorHandler(ErrorHandler handler) override { return Add(network, std::move(handler)); }
  void RemoveNetworkErrorHandler(Token token) override { network.erase(token); }
  Token AddLoadingErrorHandler(ErrorHandler handler) override { return Add(loading, std::move(handler)); }
  void RemoveLoadingErrorHandler(Token token) override { loading.erase(token); }

  void RaiseNetworkError() { Raise(network); }
  void RaiseLoadingError() { Raise(loading); }

  float progress = 0.0f;
  bool clicked = false;
  int waitForClickSets = 0;
  std::optional<Lanternfall::EpisodeInfo> level;
  std::vector<float> goHomeDelays;
  int reloads = 0;
  std::function<void(float)> onGoHome;
  std::map<Token, ErrorHandler> network;
  std::map<Token, ErrorHandler> loading;

 private:
  Token Add(std::map<Token, ErrorHandler>& handlers, ErrorHandler handler) {
    handlers[++nextToken_] = std::move(handler);
    return nextToken_;
  }
  void Raise(std::map<Token, ErrorHandler>& handlers) {
    auto copy = handlers;
    for (auto& [token, handler] : copy) handler([this] { ++retries; });
  }
  Token nextToken_ = 0;

 public:
  int retries = 0;
};

// Installs a fresh stand-in for the test's length.
class InstalledFlow {
 public:
  InstalledFlow() : flow(std::make_shared<FakeScreenFlow>()) { Lanternfall::UI::ScreenFlow::Install(flow); }
  ~InstalledFlow() { Lanternfall::UI::ScreenFlow::Install(nullptr); }
  FakeScreenFlow* operator->() const { return flow.get(); }
  std::shared_ptr<FakeScreenFlow> flow;
};

inline Lanternfall::EpisodeInfo Episode(const char* title, int season, int episode, bool side = false) {
  Lanternfall::EpisodeInfo info(std::string(title), season, episode, std::string(), std::nullopt, std::string());
  info.sideEpisode = side;
  return info;
}

}  // namespace ScreenTest
