/*
 * Adds to the album's unlocked list the configured invitation scenes that the player's count of
 * invited friends is high enough for. A run goes through the whole configured list and skips ids
 * already held, so repeating the action adds no duplicates. The save comes once, after the loop,
 * even when no scene was added; the progression is read only for the event.
 */
#include "game/replayactions/story/UnlockedInvitedSecretSceneHandler.h"

#include <algorithm>

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/AlbumConfig.h"
#include "game/data/PlayerAlbumProxy.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/replayactions/story/AlbumSecretSceneType.h"
#include "game/replayactions/HandlerSupport.h"
#include "game/replayactions/story/UnlockedInvitedSecretScene.h"

namespace LnF::ReplayActions {

using LnF::Game::Data::PlayerAlbumProxy;
using LnF::Game::Data::PlayerProgressionProxy;

void UnlockedInvitedSecretSceneHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                                  Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  HandlerSupport::Action<UnlockedInvitedSecretScene>(baseAction);
  auto& albumProxy = HandlerSupport::Proxy<PlayerAlbumProxy>(context);
  auto& progressionProxy = HandlerSupport::Proxy<PlayerProgressionProxy>(context);
  auto album = HandlerSupport::RequireConfig<LnF::Game::Config::AlbumConfig>(context, "Album");
  auto& a = *albumProxy.Writer();

  if (album->secretScenes) {
    for (const auto& scene : *album->secretScenes) {
      if (!scene || scene->unlockType != AlbumSecretSceneType::Invite) continue;
      // The threshold is inclusive: a scene with unlockParam 3 opens at three friends and not at
      // two.
      if (a.inviteFriendsCount < scene->unlockParam) continue;
      // The list is created only when a scene qualifies, so it can stay none for a player who has
      // earned nothing.
      if (!a.unlockedSecretScene) a.unlockedSecretScene.emplace();
      auto& unlocked = *a.unlockedSecretScene;
      // Skipping a held id also keeps its unlock event from being sent again.
      if (std::find(unlocked.begin(), unlocked.end(), scene->secretSceneId) != unlocked.end()) continue;
      unlocked.push_back(scene->secretSceneId);
      HandlerSupport::SigmaWave(context)
          .AddName("secret_scene_unlock")
          .AddString("unlock_type", "share")
          .AddString("scene_key", scene->secretSceneId.value_or(""))
          .AddNumber("favorability_current", progressionProxy.currentAffinityPoint())
          .Build();
    }
  }
  HandlerSupport::Save(context);
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::UnlockedInvitedSecretSceneHandler) {
  h.Attribute(
      Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::UnlockedInvitedSecretScene)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
