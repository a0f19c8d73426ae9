// Every gate of DataPlayer beside the replay handler it guards, on the same
// player data, configurations and time. A gate that lets through what its
// handler refuses stops all sending for the session ("PreHandleError"), so:
// whatever the handler refuses, the gate refuses or holds back, and whatever
// the gate sends, the handler accepts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FacadeTestSupport.h"
#include "StoryFixture.h"
#include "StoryWorld.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/replay/HandlerContext.h"
#include "game/replayactions/energy/ClaimAdEnergy.h"
#include "game/replayactions/energy/ClaimMinigameEnergy.h"
#include "game/replayactions/energy/ClaimOneTimeFreeEnergy.h"
#include "game/replayactions/energy/ClaimShareEnergy.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"
#include "game/replayactions/story/SetPetName.h"
#include "game/replayactions/story/SwitchEpisode.h"
#include "game/replayactions/story/UnlockedInvitedSecretScene.h"
#include "game/replayactions/items/UpdateCollection.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"

namespace facade_test {
namespace {

using namespace LnF::ReplayActions;
using Kestrix::BaseGame::ReplayAction;

// The outcome as the test sees it from outside: an action went out, an alert was shown instead, or
// neither happened. HoldsBack is the silent case.
enum class Gate { Sends, Refuses, HoldsBack };

// The three functions run on one harness in the order arrange, gate, action, so the gate and the
// handler judge the same player. They are stored as functions because a row is written before its
// harness exists.
struct Row {
  const char* name;
  std::function<void(FacadeHarness&)> arrange;
  std::function<void(FacadeHarness&)> gate;
  // The action the gate builds from these inputs; run through the handler when the gate did not send it.
  std::function<std::shared_ptr<ReplayAction>(FacadeHarness&)> action;
  // The gate may be stricter than the handler: switching to a later episode is held back although
  // the handler would accept it. The reverse is what the table rules out.
  Gate expected;
  int32_t alert;         // the gate's alert, 0 for none
  // May differ from the alert. A second one-time free energy shows 0x120001 to the player while
  // the handler refuses with 0x100005, and a silent gate has alert 0 beside a real refusal code.
  int32_t handlerCode;   // the handler's refusal, 0 when it accepts
};

// The fixture season: the player stands on line 12 with 30 basic and 5 bonus energy.
std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> Configs() {
  // Adds to the shared fixture what some rows need: two mini-game cards and one forbidden word.
  // The objects are changed in place, so each row calls this again for a set of its own.
  auto configs = story_test::FixtureConfigs();
  auto miniGame = configs->GetConfig<LnF::Game::Config::MiniGameConfig>("MiniGame");
  for (const auto& [id, energy] : std::vector<std::pair<std::string, int32_t>>{{"a", 10}, {"b", 15}}) {
    auto card = std::make_shared<LnF::Game::Config::MiniGameCard>();
    card->gameCardId = id;
    card->energy = energy;
    miniGame->miniGameCards->push_back(card);
  }
  auto words = configs->GetConfig<LnF::Game::Config::SensitiveWordConfig>("SensitiveWord");
  words->sensitiveWords = std::vector<Nullable<std::string>>{std::string("bilgeworm")};
  // Has to come after the list is assigned, since the word was put in by hand after the fixture
  // had been built.
  words->PostLoad();
  return configs;
}

// Moves the player to a line of season 1. The position is held as a command id and as runtime
// indexes, and all of them must describe the same line, so the indexes are looked up from the
// configuration rather than passed in.
void Place(FacadeHarness& h, int32_t episode, int32_t commandId) {
  auto config = h.Center().StoryConfig()->GetEpisode(1, episode);
  // Handed to the search below; whatever the search leaves in it becomes the player's branch
  // index.
  int32_t branch = -1;
  const int32_t index = config->FindCommandIndexFromCommandId(commandId, branch);
  auto& p = h.Progression();
  p.currentEpisode = episode;
  p.currentCommandId = commandId;
  p.runtime_command_idx = index;
  p.runtime_branch_idx = branch;
}

// Captures by value, because the row keeps the function long after the arguments are gone.
std::function<void(FacadeHarness&)> At(int32_t episode, int32_t commandId) {
  return [=](FacadeHarness& h) { Place(h, episode, commandId); };
}

std::function<void(FacadeHarness&)> Read(int32_t commandId, int32_t choice) {
  return [=](FacadeHarness& h) {
    CommandStub command(commandId);
    StoryStub story(1, h.Progression().currentEpisode);
    h.Player().OnReadCheck(&story, command, choice, nullptr, nullptr);
  };
}

// The action matching Read, to be given the same command and choice. The action carries the
// position of the command within the episode rather than its id, hence the lookup.
std::function<std::shared_ptr<ReplayAction>(FacadeHarness&)> Step(int32_t commandId, int32_t choice) {
  return [=](FacadeHarness& h) -> std::shared_ptr<ReplayAction> {
    auto action = std::make_shared<UpdatePlayerProgression>();
    action->SeasonNumber = 1;
    action->EpisodeNumber = h.Progression().currentEpisode;
    action->commandIndex = h.Center().GetCurEpisode()->FindCommandIndexFromCommandId(commandId);
    action->lastChoice = choice;
    return action;
  };
}

// For actions that need no input; what they do depends on the player data and the time alone.
template <class A>
std::function<std::shared_ptr<ReplayAction>(FacadeHarness&)> Plain() {
  return [](FacadeHarness&) -> std::shared_ptr<ReplayAction> { return std::make_shared<A>(); };
}

// The defaults agree with the detail record of command 13, so Collection(13) is a valid claim and
// a row changes just the part it tests. An amount of 5 instead of 2, for example, leads to
// 0x170009.
CommandStub Collection(int32_t id, int32_t collectionId = 7, int32_t item = 1001, int32_t amount = 2) {
  CommandStub command(id);
  command.collectionId = collectionId;
  command.collectionItem = item;
  command.amount = amount;
  return command;
}

// The episode goes into the story stub, not into the player. Passing 2 while the player is in
// episode 1 produces the mismatch refused with 0x170006.
std::function<void(FacadeHarness&)> Claim(CommandStub command, int32_t episode = 1) {
  return [=](FacadeHarness& h) {
    StoryStub story(1, episode);
    h.Player().OnClaimCollectionItem(story, command, nullptr, nullptr);
  };
}

std::function<std::shared_ptr<ReplayAction>(FacadeHarness&)> Collect(CommandStub command, int32_t episode = 1) {
  return [=](FacadeHarness& h) -> std::shared_ptr<ReplayAction> {
    auto action = std::make_shared<UpdateCollection>();
    action->SeasonNumber = 1;
    action->EpisodeNumber = episode;
    // Looked up in the player's current episode even when the action names another one, so the
    // index stays valid and the episode number is the single thing wrong in that row.
    action->commandIndex = h.Center().GetCurEpisode()->FindCommandIndexFromCommandId(command.itemId());
    action->itemCollectionId = command.itemCollectionId();
    // Two different ids are in play: itemId() of the command found the command's position above,
    // while this one is the collectible that is granted.
    action->itemId = command.itemIdForCollection();
    action->itemAmount = command.itemAmount();
    return action;
  };
}

// The gate side of the card claim. The limit is on the number of cards, not on which they are:
// four pass with "a" twice and the unconfigured "x" among them, five are refused with 0x100007.
std::function<void(FacadeHarness&)> Cards(std::vector<Nullable<std::string>> cards) {
  return [=](FacadeHarness& h) { h.Player().OnClaimMiniGameBounsEnergy(cards, false, nullptr); };
}

// A row writes its card list twice, here and for Cards; both must be the same or the gate and the
// handler would be judging different claims.
std::function<std::shared_ptr<ReplayAction>(FacadeHarness&)> CardsAction(std::vector<Nullable<std::string>> cards) {
  return [=](FacadeHarness&) -> std::shared_ptr<ReplayAction> {
    return std::make_shared<ClaimMinigameEnergy>(cards, false);
  };
}

// Names are passed as UTF-8 bytes. In the row with nine characters the literal is split after the
// third byte, because the letters that follow are hex digits and would be read as part of the last
// escape.
std::function<void(FacadeHarness&)> PetName(std::string name) {
  return [=](FacadeHarness& h) { h.Player().OnEnterPetName(name, nullptr); };
}

std::function<std::shared_ptr<ReplayAction>(FacadeHarness&)> PetNameAction(std::string name) {
  return [=](FacadeHarness&) -> std::shared_ptr<ReplayAction> { return std::make_shared<SetPetName>(name); };
}

// The gate side of an episode switch. Going back or restarting is sent; a later episode is held
// back without an alert.
std::function<void(FacadeHarness&)> Switch(int32_t episode) {
  return [=](FacadeHarness& h) { h.Player().OnSwitchEpisode(episode, nullptr); };
}

std::function<std::shared_ptr<ReplayAction>(FacadeHarness&)> SwitchAction(int32_t episode) {
  return [=](FacadeHarness&) -> std::shared_ptr<ReplayAction> { return std::make_shared<SwitchEpisode>(1, episode); };
}

void Nothing(FacadeHarness&) {}

// A point after the harness's login time. A timer set to it is still running when the gate is
// tried, which is how the "before its time" rows are made.
constexpr int64_t kLater = FacadeHarness::kLoginTime + 3600;

// Runs the registered pre-handler as the client SDK would, at the gate's time; the refusal code or 0.
int32_t RunHandler(FacadeHarness& h, ReplayAction& action) {
  // The handler is found by the action's real class, not by the base type of the reference,
  // together with its protocol version.
  auto handler = story_test::PreHandlers().GetDelegate(typeid(action), action.ProtocolVersion);
  EXPECT_NE(handler, nullptr);
  auto& context = h.remote->RemoteService()->DataContext();
  // Built from the client's own data context and the time of the data centre, so the handler sees
  // the same world, random state and clock as the gate did.
  Kestrix::BaseGame::HandlerContext handlerContext(*context.ProfileId, context.GameWorld, h.Center().ServerTime(),
                                                   context.SharedRandom, context.Wake);
  // Turns a refusal into its code. Other exception types are not caught and so fail the test
  // instead of passing for a refusal.
  try {
    handler(handlerContext, action);
  } catch (const Kestrix::BaseGame::BaseActionException& e) {
    return e.Code();
  }
  return 0;
}

TEST(GateHandlerTableTest, GatesRefuseWhatTheirHandlersRefuse) {
  const Row rows[] = {
      // The progression check (UpdatePlayerProgression).
      {"read the current line", Nothing, Read(12, 0), Step(12, 0), Gate::Sends, 0, 0},
      {"read a line that is not the current one", Nothing, Read(14, 0), Step(14, 0), Gate::Refuses, 0x110004,
       0x110004},
      {"read without energy",
       [](FacadeHarness& h) {
         // The 9 bonus energy is there to show that it does not pay for this line: the handler
         // still refuses with 0x100002.
         h.Save().currentEnergy = 0;
         h.Save().currentBonusEnergy = 9;
       },
       Read(12, 0), Step(12, 0), Gate::HoldsBack, 0, 0x100002},
      {"choose a secret scene short of affinity without a key", At(1, 14), Read(14, 0), Step(14, 0), Gate::Refuses,
       0x100006, 0x100006},
      {"choose a secret scene short of affinity with a key",
       [](FacadeHarness& h) {
         // The same choice as in the row before, which ends in 0x100006; the key added next is the
         // one difference and turns the refusal into a send.
         Place(h, 1, 14);
         h.Center().PlayerSave()->ObtainSecretSceneKey(1, 1);
       },
       Read(14, 0), Step(14, 0), Gate::Sends, 0, 0},
      {"choose a secret scene with enough affinity",
       [](FacadeHarness& h) {
         Place(h, 1, 14);
         // Here the affinity opens the scene and no key is given. The row "short of affinity"
         // differs from this one by these points alone.
         h.Progression().currentAffinityPoint = 5;
       },
       Read(14, 0), Step(14, 0), Gate::Sends, 0, 0},
      {"choose the other way", At(1, 14), Read(14, 1), Step(14, 1), Gate::Sends, 0, 0},
      {"choose a position that names no fork", At(1, 14), Read(14, 3), Step(14, 3), Gate::Refuses, 0x110001,
       0x110001},
      {"read a tutorial line without energy",
       [](FacadeHarness& h) {
         Place(h, 2, 22);
         h.Save().currentEnergy = 0;
         h.Save().currentBonusEnergy = 0;
       },
       Read(22, 0), Step(22, 0), Gate::Sends, 0, 0},
      {"read the story's last line", At(3, 31), Read(31, 0), Step(31, 0), Gate::HoldsBack, 0, 0},

      // Timers (the new player's are all reached).
      {"daily refill when due", Nothing, [](FacadeHarness& h) { h.Player().OnClaimDailyEnergy(); },
       Plain<RefillDailyEnergy>(), Gate::Sends, 0, 0},
      {"daily refill before its time", [](FacadeHarness& h) { h.Save().nextUpdateDailyEnergy = kLater; },
       [](FacadeHarness& h) { h.Player().OnClaimDailyEnergy(); }, Plain<RefillDailyEnergy>(), Gate::HoldsBack, 0,
       0x100003},
      {"share energy when due", Nothing, [](FacadeHarness& h) { h.Player().OnClaimShareEnergy(nullptr); },
       Plain<ClaimShareEnergy>(), Gate::Sends, 0, 0},
      {"share energy before its time", [](FacadeHarness& h) { h.Save().nextUpdateShareEnergy = kLater; },
       [](FacadeHarness& h) { h.Player().OnClaimShareEnergy(nullptr); }, Plain<ClaimShareEnergy>(), Gate::HoldsBack,
       0, 0x100003},
      {"advert energy when due", Nothing, [](FacadeHarness& h) { h.Player().OnClaimAdEnergy(0, nullptr); },
       Plain<ClaimAdEnergy>(), Gate::Sends, 0, 0},
      {"advert energy in its cool-down", [](FacadeHarness& h) { h.Save().nextUpdateAdEnergy = kLater; },
       [](FacadeHarness& h) { h.Player().OnClaimAdEnergy(kLater, nullptr); }, Plain<ClaimAdEnergy>(),
       Gate::HoldsBack, 0, 0x100003},
      {"the one-time free energy", Nothing, [](FacadeHarness& h) { h.Player().ClaimOneTimeFreeEnergy(nullptr); },
       Plain<ClaimOneTimeFreeEnergy>(), Gate::Sends, 0, 0},
      {"the one-time free energy again", [](FacadeHarness& h) { h.Save().freeEnergyBought = true; },
       [](FacadeHarness& h) { h.Player().ClaimOneTimeFreeEnergy(nullptr); }, Plain<ClaimOneTimeFreeEnergy>(),
       Gate::Refuses, 0x120001, 0x100005},
      {"four mini-game cards", Nothing, Cards({std::string("a"), std::string("b"), std::string("a"), std::string("x")}),
       CardsAction({std::string("a"), std::string("b"), std::string("a"), std::string("x")}), Gate::Sends, 0, 0},
      {"five mini-game cards", Nothing,
       Cards({std::string("a"), std::string("b"), std::string("a"), std::string("b"), std::string("a")}),
       CardsAction({std::string("a"), std::string("b"), std::string("a"), std::string("b"), std::string("a")}),
       Gate::Refuses, 0x100007, 0x100007},
      {"mini-game cards before the reset", [](FacadeHarness& h) { h.Save().nextUpdateMiniGameEnergy = kLater; },
       Cards({std::string("a")}), CardsAction({std::string("a")}), Gate::Refuses, 0x100003, 0x100003},

      // Episodes (SwitchEpisode).
      {"restart the current episode", Nothing, Switch(1), SwitchAction(1), Gate::Sends, 0, 0},
      {"switch back to an earlier episode", At(2, 22), Switch(1), SwitchAction(1), Gate::Sends, 0, 0},
      {"switch to a later episode", Nothing, Switch(2), SwitchAction(2), Gate::HoldsBack, 0, 0},

      // The item-collection claim (UpdateCollection): command 13 lies between lines 12 and 14.
      {"claim the collection just passed", At(1, 14), Claim(Collection(13)), Collect(Collection(13)), Gate::Sends, 0,
       0},
      {"claim with another amount than the detail record", At(1, 14), Claim(Collection(13, 7, 1001, 5)),
       Collect(Collection(13, 7, 1001, 5)), Gate::Refuses, 0x170009, 0x170009},
      {"claim a collection not reached yet", Nothing, Claim(Collection(13)), Collect(Collection(13)), Gate::Refuses,
       0x170008, 0x170008},
      {"claim a collection claimed before",
       [](FacadeHarness& h) {
         Place(h, 1, 14);
         // 7 is the default collection id of the Collection helper, so the claim below repeats
         // this one. Apart from it, the row is the same as "claim the collection just passed".
         h.Center().PlayerItem()->claimItemCollection(7);
       },
       Claim(Collection(13)), Collect(Collection(13)), Gate::Refuses, 0x17000B, 0x17000B},
      {"claim from a command that is no collection", At(1, 14), Claim(Collection(12)), Collect(Collection(12)),
       Gate::Refuses, 0x170007, 0x170007},
      {"claim for another episode", At(1, 14), Claim(Collection(13), 2), Collect(Collection(13), 2), Gate::Refuses,
       0x170006, 0x170006},

      // Names (SetPetName).
      {"a pet name", Nothing, PetName("Pip"), PetNameAction("Pip"), Gate::Sends, 0, 0},
      {"an empty pet name", Nothing, PetName(""), PetNameAction(""), Gate::Refuses, 0x100001, 0x100001},
      {"a forbidden pet name", Nothing, PetName("bilgeworm"), PetNameAction("bilgeworm"), Gate::Refuses, 0x100001,
       0x100001},
      {"nine characters beyond Latin-1", Nothing, PetName("\xE2\x82\xAC" "abcdefgh"),
       PetNameAction("\xE2\x82\xAC" "abcdefgh"), Gate::Refuses, 0x100001, 0x100001},

      // Invitation scenes (UnlockedInvitedSecretScene).
      {"invitation scenes earned", [](FacadeHarness& h) { h.Center().PlayerAlbum()->Writer()->inviteFriendsCount = 2; },
       [](FacadeHarness& h) { h.Player().OnUnlockSecretScene(); }, Plain<UnlockedInvitedSecretScene>(), Gate::Sends,
       0, 0},
      {"no invitation scene earned", Nothing, [](FacadeHarness& h) { h.Player().OnUnlockSecretScene(); },
       Plain<UnlockedInvitedSecretScene>(), Gate::HoldsBack, 0, 0},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new harness and new configurations for each row, so nothing a gate or a handler changed
    // carries over into the next.
    FacadeHarness h(Configs());
    row.arrange(h);
    row.gate(h);
    // The alert has to be answered and the worker has to finish before the results are read;
    // without Flush, an action still on its way would look like one held back.
    h.alert->PressAll();
    h.Flush();
    // A handler refusal in the worker ends the action before it is posted.
    const bool sent = !h.Sent().empty() || !h.messages.empty();
    // Sending takes precedence over an alert. If both happened, the outcome is Sends and the extra
    // alert is caught by the comparison of the codes below.
    const Gate gate = sent ? Gate::Sends : h.alert->codes.empty() ? Gate::HoldsBack : Gate::Refuses;
    EXPECT_EQ(gate, row.expected);
    // Compares the whole list, so a second alert fails as surely as a wrong one.
    EXPECT_EQ(h.alert->codes, row.alert ? std::vector<int32_t>{row.alert} : std::vector<int32_t>{});

    int32_t handlerCode = 0;
    if (sent) {
      // The worker ran the handler: it reports a refusal as "PreHandleError" and stops.
      EXPECT_TRUE(h.messages.empty()) << h.messages.front();
    } else {
      // Taken after the gate has run and just before the handler, so the comparison shows the
      // handler's own effect.
      const std::string before = Serialized(*h.player);
      // Built now rather than before the gate, so it describes the player as the gate left him.
      auto action = row.action(h);
      handlerCode = RunHandler(h, *action);
      // The data is compared for refusals alone, since an accepted action is meant to change it.
      if (handlerCode) {
        EXPECT_EQ(Serialized(*h.player), before) << "a refusal changes nothing";
      }
    }
    EXPECT_EQ(handlerCode, row.handlerCode);
    if (handlerCode) {
      EXPECT_NE(gate, Gate::Sends);
    }
  }
}

}  // namespace
}  // namespace facade_test
