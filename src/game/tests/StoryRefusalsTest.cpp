// Every refusal and failure of the story handlers leaves the player data as
// it was: the serialized player data before and after are the same, nothing
// is saved and no wave is sent. Code 0 marks actions that silently do nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "StoryWorld.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/login/Cheat.h"
#include "game/replayactions/story/SwitchEpisode.h"
#include "game/replayactions/items/UpdateCollection.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"

using namespace story_test;
using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::ReplayAction;
using LnF::ReplayActions::SwitchEpisode;
using LnF::ReplayActions::UpdateCollection;
using LnF::ReplayActions::UpdatePlayerProgression;

namespace {

using Setup = std::function<void(StoryWorld&)>;
using MakeAction = std::function<std::shared_ptr<ReplayAction>()>;

// One row of the table: options shape the configuration, setup brings the player into position,
// and action builds the request. Code 0 expects a quiet return, and an empty message means that
// the text is not compared.
struct Refusal {
  const char* name;
  FixtureOptions options;
  Setup setup;
  MakeAction action;
  int32_t code;
  std::string message;
};

// Returns a factory, so the action is created when its row runs. The values are captured by copy
// because the parameters are gone by then.
MakeAction Step(int32_t season, int32_t episode, int32_t index, int32_t choice = 0) {
  return [=] {
    auto step = std::make_shared<UpdatePlayerProgression>();
    step->SeasonNumber = season;
    step->EpisodeNumber = episode;
    step->commandIndex = index;
    step->lastChoice = choice;
    return step;
  };
}

// The defaults are the values the fixture gives for command 13, so a row can spoil one of them and
// leave the others right. The season is fixed at 1.
MakeAction Claim(int32_t episode, int32_t index, int32_t collection = 7, int32_t item = 1001, int32_t amount = 2) {
  return [=] {
    auto claim = std::make_shared<UpdateCollection>();
    claim->SeasonNumber = 1;
    claim->EpisodeNumber = episode;
    claim->commandIndex = index;
    claim->itemCollectionId = collection;
    claim->itemId = item;
    claim->itemAmount = amount;
    return claim;
  };
}

MakeAction Switch(int32_t season, int32_t episode) {
  return [=] { return std::make_shared<SwitchEpisode>(season, episode); };
}

// The arguments are copied and not moved: the captured list is constant inside the lambda, and the
// factory can be called again. The command is kept as a bare pointer, which holds for the string
// literals used here.
[[maybe_unused]] MakeAction CheatOf(const char* command, std::vector<Kestrix::BaseGame::Nullable<std::string>> args) {
  return [=] {
    auto cheat = std::make_shared<Kestrix::BaseGame::Cheat>();
    cheat->command = std::string(command);
    cheat->args = args;
    return cheat;
  };
}

// Leaves a new player, at command 12 with index 1 in episode 1.
void Nothing(StoryWorld&) {}

// After reading command 12: at the choice 14, the collection 13 just passed.
void AtChoice(StoryWorld& w) {
  w.Progression().currentCommandId = 14;
  w.Progression().runtime_command_idx = 3;
}

void AtEpisode(StoryWorld& w, int32_t episode, int32_t commandId, int32_t index, int32_t branch) {
  auto& p = w.Progression();
  p.currentEpisode = episode;
  p.currentCommandId = commandId;
  p.runtime_command_idx = index;
  p.runtime_branch_idx = branch;
}

// Nine points in all, one short of the line cost of 10.
void Broke(StoryWorld& w) {
  w.Save().currentEnergy = 9;
  w.Save().currentBonusEnergy = 0;
}

}  // namespace

// Rows that break two rules at once pin the order of the checks: the wrong episode is reported
// before the lack of energy, and the lack of energy before the wrong index. Swapping two checks in
// a handler would change the reported code and fail such a row.
TEST(StoryRefusalsTest, NothingChanges) {
  const Refusal cases[] = {
      // UpdatePlayerProgression, in the order of its checks.
      {"step in another season", {}, Nothing, Step(2, 1, 1), 0x110002, "Current episode is wrong"},
      {"step in another episode", {}, Nothing, Step(1, 2, 1), 0x110002, "Current episode is wrong"},
      {"episode check before energy", {}, Broke, Step(1, 2, 1), 0x110002, "Current episode is wrong"},
      {"step without energy", {}, Broke, Step(1, 1, 1), 0x100002, "Lack of Energy to get next dialogue"},
      {"energy check before index", {}, Broke, Step(1, 1, 0), 0x100002, "Lack of Energy to get next dialogue"},
      {"story's last line without energy", {},
       [](StoryWorld& w) {
         // The last line charges nothing when the player can pay, yet the step still asks for the
         // full cost, so 9 points are refused.
         AtEpisode(w, 3, 31, 0, 0);
         Broke(w);
       },
       Step(1, 3, 0), 0x100002, "Lack of Energy to get next dialogue"},
      {"step at another index", {}, Nothing, Step(1, 1, 3), 0x110004,
       "CommandIndex is not same as Current Command Index"},
      {"secret scene without affinity or key", {},
       [](StoryWorld& w) {
         // Four points are one short of the 5 that the fork asks for, and the three keys have id 2
         // where the scene takes id 1. Neither way in is open, so the step must stop before it
         // spends energy.
         AtChoice(w);
         w.Progression().currentAffinityPoint = 4;
         w.SaveProxy().ObtainSecretSceneKey(2, 3);
       },
       Step(1, 1, 3, 0), 0x100006, "AP is not enough and no key!"},
      {"choice that names no fork", {}, AtChoice, Step(1, 1, 3, 2), 0x110001, ""},
      {"episode missing from the story", {}, [](StoryWorld& w) { AtEpisode(w, 9, 91, 0, 0); }, Step(1, 9, 0), 0x110001,
       ""},

      // SwitchEpisode ignores what it cannot do.
      {"switch to a later episode", {}, Nothing, Switch(1, 2), 0, ""},
      {"switch to another season", {}, Nothing, Switch(2, 1), 0, ""},
      {"switch to episode 0", {}, Nothing, Switch(1, 0), 0, ""},
      {"switch to a missing episode", {}, [](StoryWorld& w) { AtEpisode(w, 3, 31, 0, 0); }, Switch(1, 4), 0, ""},

      // UpdateCollection.
      {"claim in another episode", {}, AtChoice, Claim(2, 2), 0x170006, "Current episode is wrong"},
      {"claim of a line", {}, AtChoice, Claim(1, 1), 0x170007, "The command is not a itemcollection command"},
      {"claim outside the episode", {}, AtChoice, Claim(1, 40), 0x170007,
       "The command is not a itemcollection command"},
      {"claim before the story reached it", {}, Nothing, Claim(1, 2), 0x170008, "The command is unreachable"},
      {"claim after the story moved on", {}, [](StoryWorld& w) { AtEpisode(w, 1, 17, 9, 3); }, Claim(1, 2), 0x170008,
       "The command is unreachable"},
      {"claim of another item", {}, AtChoice, Claim(1, 2, 7, 1002), 0x170009, "The itemid or itemAmout is not correct!"},
      {"claim of another amount", {}, AtChoice, Claim(1, 2, 7, 1001, 3), 0x170009,
       "The itemid or itemAmout is not correct!"},
      {"claim of another collection", {}, AtChoice, Claim(1, 2, 8), 0x170009, "The itemid or itemAmout is not correct!"},
      {"claim without the episode's details", {.emptyDetails = true}, AtChoice, Claim(1, 2), 0x17000A,
       "The command id is wrong!"},
      {"claim made before", {},
       [](StoryWorld& w) {
         // The claim is entered directly through the proxy, without an action, so it adds neither
         // a save nor a wave to the counts checked at the end.
         AtChoice(w);
         w.ItemProxy().claimItemCollection(7);
       },
       Claim(1, 2), 0x17000B, "The itemCollection is already claimed"},

      // Cheat.
      {"teleport to a missing episode", {}, Nothing, CheatOf("Teleport", {"1", "4", "11"}), 0x130002,
       "Episode is not exist"},
      {"teleport to a missing command", {}, Nothing, CheatOf("Teleport", {"1", "1", "99"}), 0x130003,
       "CommandId not in cur episode"},
      {"teleport to a branch without a key command", {}, Nothing, CheatOf("Teleport", {"1", "1", "15"}), 0x130004,
       "No key command in cur episode"},
      {"teleport with a word", {}, Nothing, CheatOf("Teleport", {"1", "one", "11"}), 0x130001, ""},
      {"teleport with two arguments", {}, Nothing, CheatOf("Teleport", {"1", "1"}), 0, ""},
      {"energy cheat with a bad number after a good one", {}, Nothing, CheatOf("IapCheat", {"0|50", "1|x"}), 0x130001,
       ""},
      {"unknown cheat", {}, Nothing, CheatOf("GiveAll", {"0|50"}), 0, ""},
  };
  for (const auto& c : cases) {
    StoryWorld w(FixtureConfigs(c.options));
    c.setup(w);
    // Taken after the setup, so that the changes made there belong to the state that must be
    // preserved.
    const std::string before = w.Serialized();
    auto action = c.action();
    // A quiet action is held to the same final checks as a refused one; it merely must not throw.
    if (c.code == 0) {
      EXPECT_NO_THROW(w.Run(*action)) << c.name;
    } else {
      try {
        w.Run(*action);
        // Reached when the action was accepted. Without this line a missing refusal could go
        // unnoticed wherever the action happens to change nothing.
        ADD_FAILURE() << c.name << ": not refused";
      } catch (const BaseActionException& e) {
        EXPECT_EQ(e.Code(), c.code) << c.name << ": " << e.what();
        // Rows without a text are judged by their code alone.
        if (!c.message.empty()) {
          EXPECT_EQ(e.Message(), c.message) << c.name;
        }
      }
    }
    // Catches work done before a refusal. The energy cheat "0|50" followed by "1|x" shows why: the
    // first argument is valid, but its 50 points must not remain once the second one fails.
    EXPECT_EQ(w.Serialized(), before) << c.name;
    EXPECT_EQ(w.Saves(), 0) << c.name;
    EXPECT_TRUE(w.TakeWaves().empty()) << c.name;
  }
}
