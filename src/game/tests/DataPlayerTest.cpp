/*
 * Drives the player facade through a FacadeHarness and checks both what an operation answers at
 * once and what reaches the server later. An accepted operation changes the local data straight
 * away and queues its action; Flush sends the queue and AnswerOpen plays the server's reply.
 * Refusals appear as codes on the harness's alert, and PressAll stands for the button that lets
 * their callbacks run. The read tests first set the progression with Place unless the fresh
 * player's position will do, then call Read, which takes the episode from that same progression.
 * Snapshot and navigation queries are checked directly, without the queue.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FacadeTestSupport.h"
#include "engine/tests/TestSupport.h"
#include "game/replayactions/story/ReadCommandList.h"

namespace facade_test {
namespace {

using Result = DataPlayer::Result;

// Puts the player on a command of the sample season, as a story step would have left it.
void Place(FacadeHarness& h, int32_t episode, int32_t commandId) {
  // Looks the command up in season 1, so the index and branch written below come from the
  // configuration and not from hand-kept numbers.
  auto config = h.Center().StoryConfig()->GetEpisode(1, episode);
  // The lookup writes the branch through this argument.
  int32_t branch = -1;
  const int32_t index = config->FindCommandIndexFromCommandId(commandId, branch);
  // A fatal assertion leaves only this helper, not the calling test; a wrong id in a table
  // therefore marks the test as failed and keeps the progression untouched.
  ASSERT_GE(index, 0);
  auto& p = h.Progression();
  p.currentEpisode = episode;
  p.currentCommandId = commandId;
  // The read check compares the position as well as the id, so index and branch must be moved
  // together with currentCommandId or the step is refused with 0x110004.
  p.runtime_command_idx = index;
  p.runtime_branch_idx = branch;
}

// Collects the answers in the order they come, so a test can tell no answer, one answer and a
// repeated answer apart. Errors are only counted, because onError carries no value.
struct ReadOutcome {
  std::vector<Result> answers;
  int errors = 0;
};

// Runs one read check in season 1 and the episode the progression stands in at that moment.
// Successive calls can thus cross an episode boundary without naming the new episode.
ReadOutcome Read(FacadeHarness& h, int32_t commandId, int32_t choice) {
  ReadOutcome outcome;
  CommandStub command(commandId);
  StoryStub story(1, h.Progression().currentEpisode);
  h.Player().OnReadCheck(
      &story, command, choice, [&](Result r) { outcome.answers.push_back(r); }, [&] { ++outcome.errors; });
  return outcome;
}

// Each row is one way through the read check. Plain results such as STORY_END and OUT_OF_ENERGY
// come as an answer without an alert, while refusals raise an alert and give no answer. Only
// SUCCESS puts an action in the queue.
TEST(DataPlayerReadCheckTest, AnswersAndRefusals) {
  struct Case {
    const char* name;
    // Runs on a fresh harness before the read and brings the player into the row's situation.
    std::function<void(FacadeHarness&)> arrange;
    int32_t commandId;
    int32_t choice;
    std::vector<Result> answers;
    // Codes expected on the alert; their number is also the number of onError calls expected after
    // the buttons are pressed.
    std::vector<int32_t> alerts;
    std::vector<std::string> sent;
  };
  // The single action that an accepted read sends, shared by the successful rows.
  const std::vector<std::string> step = {"UpdatePlayerProgression"};
  const Case cases[] = {
      {"a command that is not the current key command", [](FacadeHarness& h) { Place(h, 1, 105); }, 106, 0, {},
       {0x110004}, {}},
      {"a current id whose position the progression disagrees with",
       [](FacadeHarness& h) {
         Place(h, 1, 105);
         // Overwrites the index Place has just looked up. The id still matches the command, so
         // only the comparison of positions can refuse this read.
         h.Progression().runtime_command_idx = 5;
       },
       105, 0, {}, {0x110004}, {}},
      {"the last key command of the last episode", [](FacadeHarness& h) { Place(h, 2, 217); }, 217, 0,
       {Result::STORY_END}, {}, {}},
      {"the last key command of an episode with a next one", [](FacadeHarness& h) { Place(h, 1, 120); }, 120, 0,
       {Result::SUCCESS}, {}, step},
      {"5 and 4 bonus energy against a cost of 10",
       [](FacadeHarness& h) {
         Place(h, 1, 105);
         // Basic and bonus energy are added up before the comparison: 5 + 4 = 9 is one short of
         // 10, so the answer is OUT_OF_ENERGY and neither pool is touched.
         h.Save().currentEnergy = 5;
         h.Save().currentBonusEnergy = 4;
       },
       105, 0, {Result::OUT_OF_ENERGY}, {}, {}},
      {"a tutorial episode without any energy",
       [](FacadeHarness& h) {
         Place(h, 1, 105);
         // With the flag set, the same command that costs 10 elsewhere succeeds on 0 energy. Both
         // pools are emptied below so that no leftover could pay for it.
         h.Center().StoryConfig()->GetEpisode(1, 1)->tutorial = true;
         h.Save().currentEnergy = 0;
         h.Save().currentBonusEnergy = 0;
       },
       105, 0, {Result::SUCCESS}, {}, step},
      {"a secret scene short of affinity points and without a key", [](FacadeHarness& h) { Place(h, 2, 208); }, 208,
       0, {}, {0x100006}, {}},
      {"a secret scene short of affinity points paid with a key",
       [](FacadeHarness& h) {
         Place(h, 2, 208);
         // The key is for season 1, and it replaces the missing affinity points; the row above is
         // the same read without it and ends in 0x100006.
         h.Center().PlayerSave()->ObtainSecretSceneKey(1, 1);
       },
       208, 0, {Result::SUCCESS}, {}, step},
      {"a choice position that names no fork", [](FacadeHarness& h) { Place(h, 1, 112); }, 112, 5, {}, {0x110001},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each row keeps progression, energy and alerts of one case out of the next.
    FacadeHarness h;
    c.arrange(h);
    // Taken after arrange, because some rows change the energy there. The sum of both pools is
    // enough to notice a payment from either of them.
    const int64_t energy = h.Save().currentEnergy + h.Save().currentBonusEnergy;
    ReadOutcome outcome = Read(h, c.commandId, c.choice);
    EXPECT_EQ(outcome.answers, c.answers);
    EXPECT_EQ(h.alert->codes, c.alerts);
    EXPECT_EQ(outcome.errors, 0) << "onError runs only when the alert's button is pressed";
    // Refusals reach the caller in two stages: the alert is shown first, and onError follows from
    // its button.
    h.alert->PressAll();
    EXPECT_EQ(outcome.errors, static_cast<int>(c.alerts.size()));
    // The action waits in the queue until now, so what was sent can only be checked after this
    // call.
    h.Flush();
    EXPECT_EQ(h.Sent(), c.sent);
    // The gate in the facade and the action's own handler check separately, and an entry here
    // means that they disagree. The streamed text is evaluated only when the expectation fails, so
    // front() is not called on an empty list.
    EXPECT_TRUE(h.messages.empty()) << "the handler refused what the gate let through: " << h.messages.front();
    // Covers refusals and also the answers that send nothing, such as STORY_END: none of them may
    // cost energy.
    if (c.sent.empty()) {
      EXPECT_EQ(h.Save().currentEnergy + h.Save().currentBonusEnergy, energy);
    }
  }
}

// No Place is needed, as a fresh player already stands on command 105 of episode 1. Flush is left
// out on purpose, so everything checked here happened before any request.
TEST(DataPlayerReadCheckTest, TheStepIsAppliedAtOnceAndTheAnswerComesBeforeTheServer) {
  FacadeHarness h;
  // Gives the stage and the audio something to report, so the snapshot taken during the step can
  // be recognised.
  h.stage->background = std::string("bg_harbor_night");
  h.audio->music = {std::string("bgm_harbor")};
  ReadOutcome outcome = Read(h, 105, 0);
  EXPECT_EQ(outcome.answers, std::vector<Result>{Result::SUCCESS});
  EXPECT_EQ(h.Progression().currentCommandId, 106);
  // The cost of 10 has already been taken from the local save.
  EXPECT_EQ(h.Save().currentEnergy, 290);
  // Fatal, because the next line reads through the pointer.
  ASSERT_NE(h.Progression().snapshot, nullptr);
  EXPECT_EQ(h.Progression().snapshot->backgroundName, std::string("bg_harbor_night"));
  EXPECT_TRUE(h.http->requests.empty());
}

// The chapter trackers hear of an episode once, after the server confirmed the step that finished it.
TEST(DataPlayerReadCheckTest, AFinishedEpisodeIsReportedAfterTheAnswer) {
  struct Case {
    const char* name;
    bool tutorial;
    bool finishedBefore;
    // The code the server gives for the step; 0 confirms it, and any other value here must keep
    // the trackers quiet.
    int32_t answerCode;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"first finish", false, false, 0, {"AppsFlyer:chapter 1", "Facebook:chapter 1"}},
      {"first finish of a tutorial", true, false, 0,
       {"AppsFlyer:chapter 1", "Facebook:chapter 1", "AppsFlyer:tutorial", "Facebook:tutorial"}},
      {"finished before", false, true, 0, {}},
      {"the server refused", false, false, 0x110004, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created inside the loop so that log lines of an earlier row cannot satisfy or spoil the
    // checks of this one.
    engine::test::LogCapture log;
    FacadeHarness h;
    // Both trackers write into one list, which makes the order between them visible: chapter calls
    // to both come before tutorial calls to both.
    auto calls = std::make_shared<std::vector<std::string>>();
    h.appsFlyer->calls = calls;
    h.facebook->calls = calls;
    Place(h, 1, 120);
    h.Center().StoryConfig()->GetEpisode(1, 1)->tutorial = c.tutorial;
    // Marks the episode as finished before the read, so the step at 120 does not finish it for the
    // first time and nothing is reported.
    if (c.finishedBefore) h.Center().PlayerSave()->RecordEpisodeStatus(1, 1);
    EXPECT_EQ(Read(h, 120, 0).answers, std::vector<Result>{Result::SUCCESS});
    // The read has been answered with SUCCESS, yet the trackers wait for the server's
    // confirmation.
    EXPECT_TRUE(calls->empty());
    h.Flush();
    h.AnswerOpen({{"UpdatePlayerProgression", Reply{c.answerCode, c.answerCode ? "refused" : ""}}});
    EXPECT_EQ(*calls, c.calls);
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "EpisodeAchieved:S1E1"), !c.calls.empty());
    // A size of 4 means the tutorial row, with two chapter calls and two tutorial calls; the other
    // rows expect 2 or 0 and must not log the tutorial line.
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "TutorialAchieved:S1E1"), c.calls.size() == 4);
  }
}

// Reads 119, 120 and then 205, the first key command of episode 2. All three wait in one batch, so
// a single reply confirms them together, and still only the step at 120 may report the chapter.
TEST(DataPlayerReadCheckTest, OnlyTheStepThatFinishedTheEpisodeReportsIt) {
  FacadeHarness h;
  Place(h, 1, 119);
  EXPECT_EQ(Read(h, 119, 0).answers, std::vector<Result>{Result::SUCCESS});
  EXPECT_EQ(Read(h, 120, 0).answers, std::vector<Result>{Result::SUCCESS});
  EXPECT_EQ(Read(h, 205, 0).answers, std::vector<Result>{Result::SUCCESS});
  h.Flush();
  // Fatal, since the single reply below is meant to confirm all three steps at once.
  ASSERT_EQ(h.http->requests.size(), 1u) << "the three steps travel in one batch";
  h.AnswerOpen();
  EXPECT_EQ(*h.appsFlyer->calls, std::vector<std::string>{"AppsFlyer:chapter 1"});
}

TEST(DataPlayerSnapShotTest, TheStageAsItsViewsReportIt) {
  FacadeHarness h;
  h.stage->background = std::string("bg_pier");
  // The first character has each optional part filled, the second lacks avatar and adornments, so
  // copying values and keeping absent ones are both covered.
  Lanternfall::Data::StageCharacterView mara{2, std::string("Mara"), std::string("smile"), std::string("keeper_coat"),
                                             std::vector<Nullable<std::string>>{std::string("lantern")},
                                             std::string("ZoomIn")};
  Lanternfall::Data::StageCharacterView tobin{4, std::string("Tobin"), std::string("worried"), std::nullopt,
                                              std::nullopt, std::string("Default")};
  h.stage->characters = {mara, tobin};
  h.audio->music = {std::string("bgm_harbor"), std::string("amb_waves")};

  // An ordinary line without an affinity check, for which affinityPerform stays false.
  CommandStub line(105);
  auto snapshot = h.Player().SnapShot(nullptr, line, 0);
  EXPECT_EQ(snapshot->backgroundName, std::string("bg_pier"));
  EXPECT_EQ(snapshot->musicName, h.audio->music);
  // Fatal, because the elements are indexed directly below.
  ASSERT_EQ(snapshot->characters->size(), 2u);
  const auto& first = *(*snapshot->characters)[0];
  EXPECT_EQ(first.charaPosition, 2);
  EXPECT_EQ(first.charaName, std::string("Mara"));
  EXPECT_EQ(first.charaExpression, std::string("smile"));
  EXPECT_EQ(first.charaAvatar, std::string("keeper_coat"));
  EXPECT_EQ(first.charaAdornments, mara.adornments);
  EXPECT_EQ(first.charaZoom, std::string("ZoomIn"));
  const auto& second = *(*snapshot->characters)[1];
  EXPECT_EQ(second.charaPosition, 4);
  EXPECT_FALSE(second.charaAdornments.has_value()) << "none stays none";
  EXPECT_FALSE(snapshot->affinityPerform);

  // The affinity check keeps the flag of the way taken.
  CommandStub check(208);
  // Choice 0 follows the affinity flag and choice 1 the main flag. With main true and affinity
  // false, choice 1 gives true and 0 gives false, while 2 names neither way and stays false.
  // Setting affinity turns choice 0 to true.
  check.affinityCheck = true;
  check.main = true;
  check.affinity = false;
  EXPECT_TRUE(h.Player().SnapShot(nullptr, check, 1)->affinityPerform);
  EXPECT_FALSE(h.Player().SnapShot(nullptr, check, 0)->affinityPerform);
  EXPECT_FALSE(h.Player().SnapShot(nullptr, check, 2)->affinityPerform);
  check.affinity = true;
  EXPECT_TRUE(h.Player().SnapShot(nullptr, check, 0)->affinityPerform);

  // Without a stage the snapshot is empty, not absent.
  Lanternfall::Data::FacadeServices::Current().stage = nullptr;
  // The player object already exists, so this works only because the stage and the audio are
  // looked up through the services at the time of the call.
  Lanternfall::Data::FacadeServices::Current().audio = nullptr;
  auto bare = h.Player().SnapShot(nullptr, line, 0);
  EXPECT_FALSE(bare->backgroundName.has_value());
  // Lists become present but empty, whereas the background name has no value at all; readers of a
  // snapshot may rely on the lists being there.
  EXPECT_TRUE(bare->characters && bare->characters->empty());
  EXPECT_TRUE(bare->musicName && bare->musicName->empty());
}

// These lookups take their position from the arguments alone, so no Place is needed and the rows
// share one harness.
TEST(DataPlayerNavigationTest, KeyCommandsOfTheSampleSeason) {
  FacadeHarness h;
  struct Case {
    int32_t episode, commandId, choice, next;
  };
  // When there is no next key command, or an argument names nothing, the id passed in comes back.
  // At 112 the choice picks the branch: option 0 leads to 114 and option 1 to 116, while option 7
  // leaves 112 as it was.
  const Case cases[] = {
      {1, 105, 0, 106},  // the next line
      {1, 106, 0, 108},  // over the naming command
      {1, 112, 0, 114},  // a choice crosses the branch end by its option
      {1, 112, 1, 116},
      {1, 115, 0, 119},  // the end of a branch leads on
      {1, 120, 0, 120},  // the episode ends first: the same id
      {2, 217, 0, 217},
      {2, 208, 1, 211},
      {1, 999, 0, 999},  // an unknown command
      {3, 105, 0, 105},  // an unknown episode
      {1, 112, 7, 112},  // a choice that names no fork
  };
  for (const Case& c : cases)
    EXPECT_EQ(h.Player().GetNextKeyCommandId(1, c.episode, c.commandId, c.choice), c.next)
        << c.episode << "/" << c.commandId << "/" << c.choice;
  EXPECT_EQ(h.Player().GetFirstKeyCommandId(1, 1), 105);
  EXPECT_EQ(h.Player().GetFirstKeyCommandId(1, 2), 205);
  // An unknown episode gives -1 here, unlike the next-command lookup, which returns its input.
  EXPECT_EQ(h.Player().GetFirstKeyCommandId(1, 9), -1);
  // The points belong to the chosen option, not to the command: option 0 at 112 gives 10 and
  // option 1 gives nothing.
  EXPECT_EQ(h.Player().GetAffinityPoint(1, 1, 112, 0), 10);
  EXPECT_EQ(h.Player().GetAffinityPoint(1, 1, 112, 1), 0);
  EXPECT_EQ(h.Player().GetAffinityPoint(1, 2, 214, 1), 5);
  EXPECT_EQ(h.Player().GetAffinityPoint(1, 1, 111, 0), 0) << "not a choice";
}

// The number of turned cards counts even before their value: five are refused with 0x100007, while
// four with one unknown id pass and give 45 from the three known ones. A refusal answers false
// with -1 in place of the energy.
TEST(DataPlayerClaimTest, MiniGameEnergyCountsKnownCardsAndTheAdvert) {
  struct Case {
    const char* name;
    std::vector<Nullable<std::string>> cards;
    bool isAd;
    // Whether the mini game timer has run out at login time.
    bool due;
    std::vector<int32_t> alerts;
    std::vector<std::pair<bool, int32_t>> answers;
  };
  const Case cases[] = {
      {"five cards where four may be turned",
       {std::string("card_lantern"), std::string("card_compass"), std::string("card_gull"), std::string("card_anchor"),
        std::string("card_eel")},
       false, false, {0x100007}, {{false, -1}}},
      {"four cards, one unknown",
       {std::string("card_lantern"), std::string("card_compass"), std::string("card_kraken"), std::string("card_gull")},
       false, true, {}, {{true, 45}}},
      {"with the advert", {std::string("card_anchor")}, true, true, {}, {{true, 55}}},
      {"before the reset", {std::string("card_anchor")}, false, false, {0x100003}, {{false, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeHarness h;
    // Puts the next claim an hour after the login time, so the timer refuses it with 0x100003.
    if (!c.due) h.Save().nextUpdateMiniGameEnergy = FacadeHarness::kLoginTime + 3600;
    std::vector<std::pair<bool, int32_t>> answers;
    h.Player().OnClaimMiniGameBounsEnergy(c.cards, c.isAd, [&](bool ok, int32_t energy) { answers.emplace_back(ok, energy); });
    EXPECT_EQ(h.alert->codes, c.alerts);
    h.alert->PressAll();
    EXPECT_EQ(answers, c.answers);
    h.Flush();
    // A row without an alert must send exactly one claim, and a row with one must send nothing.
    EXPECT_EQ(h.Sent(), c.alerts.empty() ? std::vector<std::string>{"ClaimMinigameEnergy"} : std::vector<std::string>{});
    EXPECT_TRUE(h.messages.empty());
  }
}

// The player is placed in episode 2, so 1 is earlier and 2 is current. Episode 3 does not exist in
// the sample season and is refused with an alert, while an existing episode ahead of the player,
// tried at the end, is refused silently.
TEST(DataPlayerClaimTest, SwitchEpisodeSendsOnlyForAnEarlierOrTheCurrentEpisode) {
  struct Case {
    int32_t episode;
    std::vector<int32_t> alerts;
    std::vector<bool> answers;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {1, {}, {true}, {"SwitchEpisode"}},
      {2, {}, {true}, {"SwitchEpisode"}},
      {3, {0x110002}, {false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.episode);
    FacadeHarness h;
    Place(h, 2, 205);
    std::vector<bool> answers;
    h.Player().OnSwitchEpisode(c.episode, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(h.alert->codes, c.alerts);
    h.alert->PressAll();
    EXPECT_EQ(answers, c.answers);
    h.Flush();
    EXPECT_EQ(h.Sent(), c.sent);
  }
  // After the current episode: nothing sent and no alert.
  FacadeHarness h;
  // This harness is left in episode 1, which makes episode 2 one that the player has not reached.
  std::vector<bool> answers;
  h.Player().OnSwitchEpisode(2, [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(h.alert->codes.empty());
  h.Flush();
  EXPECT_TRUE(h.Sent().empty());
}

// Two names are accepted and one is refused, in that order. The refused name must leave no action
// behind, so only two are sent.
TEST(DataPlayerClaimTest, NamesReachTheProfileAndThePet) {
  FacadeHarness h;
  std::vector<bool> answers;
  h.Player().OnEnterPlayerName("Wren", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(h.Center().PlayerName(), std::string("Wren")) << "the profile name changes at once";
  h.Player().OnEnterPetName("Pip", [&](bool ok) { answers.push_back(ok); });
  // The pet name is changed in the local progression before anything is sent.
  EXPECT_EQ(h.Progression().petName, std::string("Pip"));
  // The handler's pattern refuses it, so the gate must too.
  h.Player().OnEnterPetName("bilgeworm", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(h.alert->codes, std::vector<int32_t>{0x100001});
  h.alert->PressAll();
  EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
  h.Flush();
  EXPECT_EQ(h.Sent(), (std::vector<std::string>{"ChangeProfileName", "SetPetName"}));
  EXPECT_TRUE(h.messages.empty());
}

// After a fatal stop the worker runs nothing: every operation must answer as
// refused, through the alert with the dropped-action code, and change nothing.
TEST(DataPlayerStoppedTest, EveryOperationIsRefusedWhenTheWorkerDoesNotRunIt) {
  struct Case {
    const char* name;
    // Starts one operation and writes its callbacks into the list as text, so that operations with
    // different callback types can share one table.
    std::function<void(FacadeHarness&, std::vector<std::string>&)> run;
    std::vector<std::string> answers;  // after the alert's button
  };
  // Makes the callback for operations that answer with a single bool. It keeps a reference to the
  // list, which must outlive the press of the alert's button.
  auto flag = [](std::vector<std::string>& out) { return [&out](bool ok) { out.push_back(ok ? "true" : "false"); }; };
  const std::vector<Case> cases = {
      {"read check",
       [](FacadeHarness& h, std::vector<std::string>& out) {
         // Uses the player's current command and episode, so the stopped worker is the only reason
         // for a refusal.
         CommandStub command(h.Progression().currentCommandId);
         StoryStub story(1, h.Progression().currentEpisode);
         h.Player().OnReadCheck(
             &story, command, 0, [&out](Result r) { out.push_back("result " + std::to_string(r)); },
             [&out] { out.push_back("error"); });
       },
       {"error"}},
      {"daily energy", [](FacadeHarness& h, std::vector<std::string>&) { h.Player().OnClaimDailyEnergy(); }, {}},
      {"share energy",
       [flag](FacadeHarness& h, std::vector<std::string>& out) { h.Player().OnClaimShareEnergy(flag(out)); },
       {"false"}},
      {"video energy",
       [flag](FacadeHarness& h, std::vector<std::string>& out) { h.Player().OnClaimAdEnergy(0, flag(out)); },
       {"false"}},
      {"one-time energy",
       [flag](FacadeHarness& h, std::vector<std::string>& out) { h.Player().ClaimOneTimeFreeEnergy(flag(out)); },
       {"false"}},
      {"mini game",
       [](FacadeHarness& h, std::vector<std::string>& out) {
         h.Player().OnClaimMiniGameBounsEnergy({std::string("card_anchor")}, false, [&out](bool ok, int32_t energy) {
           out.push_back(std::string(ok ? "true " : "false ") + std::to_string(energy));
         });
       },
       {"false -1"}},
      {"switch episode",
       [flag](FacadeHarness& h, std::vector<std::string>& out) { h.Player().OnSwitchEpisode(1, flag(out)); },
       {"false"}},
      {"player name",
       [flag](FacadeHarness& h, std::vector<std::string>& out) { h.Player().OnEnterPlayerName("Wren", flag(out)); },
       {"false"}},
      {"pet name",
       [flag](FacadeHarness& h, std::vector<std::string>& out) { h.Player().OnEnterPetName("Pip", flag(out)); },
       {"false"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeHarness h;
    // A fatal answer stops the worker.
    h.remote->RunReplayAction(std::make_shared<LnF::ReplayActions::ReadCommandList>(1, 1, 105, "en"), false);
    // Sends the request that the next line answers with a refusal.
    h.Flush();
    h.AnswerOpen({{"ReadCommandList", {0x110004, "no"}}});
    // Fatal, because with a running worker the checks below would test something else.
    ASSERT_EQ(h.remote->ActionWorker()->Mode(), Kestrix::ClientSDK::RemoteServiceActionWorker::WorkMode::Error);
    // The request that stopped the worker is already in this count, so the test compares against
    // it and not against zero.
    const size_t requests = h.http->requests.size();
    // Comparing the whole serialized player catches a change in any stored field, not just in
    // those the operation is known to touch.
    const std::string before = Serialized(*h.player);
    const auto name = h.Center().PlayerName();

    std::vector<std::string> answers;
    c.run(h, answers);
    // The caller must hear nothing until the button is pressed.
    EXPECT_TRUE(answers.empty()) << "answered before the alert: " << (answers.empty() ? "" : answers[0]);
    EXPECT_EQ(h.alert->codes, std::vector<int32_t>{Kestrix::ClientSDK::RemoteServiceActionWorker::DroppedActionErrorCode});
    h.alert->PressAll();
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(Serialized(*h.player), before);
    EXPECT_EQ(h.Center().PlayerName(), name);
    // Daily energy has no callback, so this flag and the unchanged player data show that the claim
    // did not go through.
    EXPECT_FALSE(h.Center().IsNeedDailyRewardClaimedShow());
    h.Flush();
    EXPECT_EQ(h.http->requests.size(), requests) << "nothing is sent";
  }
}

}  // namespace
}  // namespace facade_test
