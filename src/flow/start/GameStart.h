#pragma once
#include <memory>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/net/IHttpClient.h"
#include "engine/routine/Routine.h"
#include "ui/screens/LogoPlayer.h"

namespace Lanternfall {

// The start scene's component: silences the log, fills the safe-area table,
// plays the logo, then runs the base-resource step and starts the services,
// waits for the flow hub and a least time after the logo, and loads the title.
class GameStart : public engine::Component {
 public:
  static constexpr const char* StartScene = "GameStart";

  GameStart() = default;
  GameStart(const GameStart&) = default;

  // Builds the start scene (the logo, the shared dialogs, the end-of-episode
  // view and, over http when given, the client SDK's start components the
  // scenes lack) on the running engine; it shows from the next frame on. The
  // caller polls the HTTP client once per frame.
  static void Launch(std::shared_ptr<engine::net::IHttpClient> http = nullptr);

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(logoPlayer); }

  engine::Handle<UI::LogoPlayer> logoPlayer;
  // Seconds from the logo's end to the title's load, at the least.
  float waittingTime = 2.0f;

 protected:
  void Start() override;

 private:
  engine::Routine Run();
};

}  // namespace Lanternfall
