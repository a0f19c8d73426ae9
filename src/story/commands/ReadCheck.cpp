/*
 * Passes a command's read check to the player data and offers the follow-up steps callers may
 * need: the energy shop, the chapter event and a reload. Each step looks up its service when
 * called and does nothing if that service is absent.
 */
#include "story/commands/ReadCheck.h"

#include "engine/core/Handle.h"
#include "game/facade/DataCenter.h"
#include "story/commands/Command.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/services/StoryServices.h"

namespace Framework {

void ReadCheck::Run(Command& command, int32_t choice, std::function<void(Result)> onAnswer) {
  // Both callbacks hold a handle instead of the reference and test it first, so an answer for a
  // command that is gone is dropped.
  engine::Handle<Command> self(&command);
  Lanternfall::Data::DataCenter::Instance().GetDataPlayer().OnReadCheck(
      Story::activeStory(), command, choice,
      [self, onAnswer = std::move(onAnswer)](Result result) {
        if (self && onAnswer) onAnswer(result);
      },
      [self] {
        if (self) ReloadGame();
      });
}

void ReadCheck::OpenEnergyShop() {
  if (auto shop = StoryServices::Current().shopView) shop->OpenEnergyShop(nullptr);
}

void ReadCheck::SendChapterEvent() {
  auto progression = Lanternfall::Data::DataCenter::Instance().PlayerProgression();
  if (auto analytics = StoryServices::Current().analytics; analytics && progression) {
    analytics->SendEventGameModeChapter(progression->currentSeason(), progression->currentEpisode(),
                                        progression->currentCommandId());
  }
}

void ReadCheck::ReloadGame() {
  if (auto flow = StoryServices::Current().flow) flow->ReloadGame();
}

}  // namespace Framework
