#pragma once
// The player shell's neighbours for the screen tests: the world of a session
// when one is given, and a record of what the shell asks of the rest.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/facade/DataCenter.h"
#include "game/shell/EpisodeInfo.h"
#include "game/shell/IPlayerShellHost.h"

namespace UiTest {

class RecordingShellHost : public Lanternfall::IPlayerShellHost {
 public:
  std::shared_ptr<Kestrix::BaseGame::GameWorld> GameWorld() override { return world ? world() : nullptr; }
  void DeleteDataCenter() override { calls.push_back("DeleteDataCenter"); }
  std::shared_ptr<LnF::Game::Config::StoryConfig> StoryConfig() override {
    return world ? Lanternfall::Data::DataCenter::Instance().StoryConfig() : nullptr;
  }
  int32_t ActiveStorySeason() override { return 1; }
  void UnloadEpisodeStage() override { calls.push_back("UnloadEpisodeStage"); }
  void LoadEpisode(const std::shared_ptr<Lanternfall::EpisodeInfo>& episode) override {
    calls.push_back(episode ? "LoadEpisode " + episode->id.value_or("") : "LoadEpisode none");
  }
  void GoHome(float delay) override { calls.push_back("GoHome " + std::to_string(static_cast<int>(delay))); }

  std::function<std::shared_ptr<Kestrix::BaseGame::GameWorld>()> world;
  std::vector<std::string> calls;
};

}  // namespace UiTest
