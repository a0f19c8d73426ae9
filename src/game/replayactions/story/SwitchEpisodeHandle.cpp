/*
 * Takes the player back to the start of an episode already reached in the current season. Fork
 * records from that episode on are removed, the affinity is rebuilt from those that remain, and
 * EpisodeStart supplies the new position. An unusable target returns before any change, save or
 * event.
 */
#include "game/replayactions/story/SwitchEpisodeHandle.h"

#include <algorithm>

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/StoryConfig.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/replayactions/HandlerSupport.h"
#include "game/replayactions/story/SwitchEpisode.h"
#include "game/replayactions/story/UpdatePlayerProgressionHandler.h"

namespace LnF::ReplayActions {

using LnF::Game::Data::PlayerProgressionProxy;
using LnF::Game::Data::ProgressionRecord;

void SwitchEpisodeHandle::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                    Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<SwitchEpisode>(baseAction);
  auto& progressionProxy = HandlerSupport::Proxy<PlayerProgressionProxy>(context);
  auto story = HandlerSupport::RequireConfig<LnF::Game::Config::StoryConfig>(context, "Story");
  auto& p = *progressionProxy.Writer();

  auto target = story->GetEpisode(action.season, action.episode);
  // With episode 3 current, targets up to 3 pass if they are configured, and 4 returns silently.
  if (!target || action.season != p.currentSeason || p.currentEpisode < action.episode) return;
  // Worked out before the records are erased, because Of can throw and the progression must still
  // be untouched then.
  const auto start = UpdatePlayerProgressionHandler::EpisodeStart::Of(*target);

  const int32_t oldEpisode = p.currentEpisode;
  const int32_t oldCommandId = p.currentCommandId;
  // Summed afresh from the records kept: with gains of 2, 3 and 1 in episodes 1, 2 and 3,
  // switching to episode 2 leaves 2. Without records it is 0.
  int32_t affinity = 0;
  if (auto season = progressionProxy.CurrentSeasonProgressions(); season && season->records) {
    auto& records = *season->records;
    std::erase_if(records, [&](const std::shared_ptr<ProgressionRecord>& r) {
      return r && r->episode >= action.episode;
    });
    for (const auto& r : records)
      if (r) affinity += r->affinityPoint;
  }
  p.currentAffinityPoint = affinity;
  p.currentEpisode = action.episode;
  start.ApplyTo(p);
  // ApplyTo leaves this field to its caller; -1 cannot be confused with the option at position 0.
  p.lastChoiceId = -1;

  HandlerSupport::Save(context);
  HandlerSupport::SigmaWave(context)
      .AddName("chapter_reset")
      .AddNumber("chapter", oldEpisode)
      .AddNumber("scene", 1)
      .AddNumber("phrase", oldCommandId)
      .AddNumber("chapter_jump", action.episode)
      .Build();
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::SwitchEpisodeHandle) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::SwitchEpisode)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
