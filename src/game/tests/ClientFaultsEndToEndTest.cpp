// Faults a player met against the local game server, each replayed in-process
// over the engine's HTTP client: mail of a second profile on the same client,
// a step refused after a fatal stop, a discarded step in the local mirror, and
// the platforms of the account-binding actions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackGameSession.h"
#include "clientsdk/clients/AccountBindActionClientExtension.h"
#include "engine/io/File.h"
#include "foundation/login/PlatformBindResponse.h"
#include "foundation/login/PlatformBindStatusResponse.h"
#include "game/data/PlayerAlbumProxyExtension.h"
#include "game/data/PlayerProgression.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerProgressionProxyExtension.h"
#include "game/replayactionhandlers/ItemIdConst.h"
#include "game/save/LocalPlayerDataSaver.h"
#include "server/BindingAnswers.h"
#include "server/ProfileStore.h"

namespace facade_test {
namespace {

using Kestrix::BaseGame::AccountServicePlatform;
using Kestrix::BaseGame::PlatformBindResult;
using Kestrix::BaseGame::PlayerMessageCategory;
using Kestrix::BaseGame::PlayerMessageTypes;
using Kestrix::ClientSDK::AccountBindActionClientExtension;
using Kestrix::ClientSDK::NetActionCallbackContext;
using Kestrix::ClientSDK::RemoteServiceActionWorker;
using LnF::ReplayActionHandlers::ItemIdConst;
using Result = DataPlayer::Result;

// The code a stopped worker gives to an action it refuses to take; the fatal-stop test expects it
// as the last code shown by the alert.
constexpr int32_t kDropped = RemoteServiceActionWorker::DroppedActionErrorCode;

// Reads the client's own album, not the server's, and looks the player up anew at each call, so
// after a change of profile it gives the count of the profile now logged in.
int64_t InvitedFriends(GameSession& s) {
  return LnF::Game::Data::PlayerAlbumProxyExtension::GetPlayerAlbum(*s.remote->DataContext()->GameWorld->Player())
      ->inviteFriendsCount();
}

// Looks the writer up at each call. The tests copy single values out of it and keep no reference
// over a Login, after which the player's data is that of the new session.
LnF::Game::Data::PlayerProgression& Progression() { return *DataCenter::Instance().PlayerProgression()->Writer(); }

// The local mirror's progression file, in the same one-line form.
std::string MirroredProgression() {
  std::string text, error;
  // The file is read from disk just below, so a write the saver still holds back has to reach it
  // first; otherwise the text could be that of an earlier state.
  LnF::Game::LocalPlayerDataSaver::Flush();
  const auto path = LnF::Game::LocalPlayerDataSaver::SaveFile(LnF::Game::Data::PlayerProgressionProxy::DefaultProxyTypeKey);
  // A failed read turns into a text that no record tree can equal, so the comparison in the test
  // fails and prints the reason.
  if (!engine::File::ReadAll(path, text, &error)) return "unreadable: " + error;
  // Parsing and printing again removes the file's own layout, which lets the result be compared as
  // a plain string with RecordTree.
  return engine::json::JsonValue::Parse(text).ToString(false);
}

// The server's stored copy of the progression as text, for comparison with the client's record and
// with the mirror. A profile without such a record gives "none".
std::string ServerProgression(GameSession& s) {
  auto profile = s.ServerProfile();
  const auto* record =
      profile->gameData->gameDataList->Find(LnF::Game::Data::PlayerProgressionProxy::DefaultProxyTypeKey);
  return record ? RecordTree(record->get()) : "none";
}

// The "platform" of the first posted action of that class, as written.
std::string SentPlatform(const GameSession& s, const std::string& name) {
  // The search covers the whole session, so after a second login this still finds the first action
  // of that class. Both ways of failing get a text of their own, which the comparing expectation
  // then prints.
  auto action = s.http->FirstSent(name);
  if (!action) return "(not sent)";
  const auto* platform = action->Find("platform");
  // The JSON quotes are kept on purpose: a platform written by name reads "GooglePlay" with its
  // quotes, while one written as a number would read as a bare 1 and fail the comparison.
  return platform ? platform->ToString(false) : "(no platform)";
}

// Changes from one profile to another and back on one client. The count of posted claims runs over
// the whole session, so the steps wait for 6, then 6 + 2 = 8, then 8 + 1 = 9.
TEST(ClientFaultsEndToEndTest, TwoProfilesOnOneClientEachReceiveAndClaimTheirOwnMail) {
  GameSession s;
  s.Login("device-first");
  // A fatal assertion inside a helper ends only that helper, so the test has to ask for the
  // failure and stop by itself.
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const std::string first = s.ProfileId();
  // The first profile's mail raises the pull's indices of both categories to 2.
  std::vector<std::shared_ptr<Kestrix::BaseGame::PlayerMessage>> sent;
  // Three rounds of one mail and one referral message make the 6 claims awaited below. Each
  // referral message counts one invited friend, hence the 3.
  for (int i = 0; i < 3; ++i) {
    sent.push_back(s.Mail({{ItemIdConst::EnergyFree, 1}}));
    sent.push_back(s.Send(PlayerMessageCategory::ReferralCode, PlayerMessageTypes::ReferralCodeCounting,
                          {{ItemIdConst::InviteCode, 1}}));
  }
  ASSERT_TRUE(s.FramesUntil([&] { return s.http->Count("ProcessMessageAction") == 6 && s.Idle(); }));
  EXPECT_EQ(InvitedFriends(s), 3);

  // A second profile on the same client: its own mail starts at index 0 again.
  s.Login("device-second");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_NE(s.ProfileId(), first);
  // Taken after the second login, since the energy compared below has to be that of the second
  // profile.
  const int64_t energy = s.ClientEnergy();
  auto mail = s.Mail({{ItemIdConst::EnergyFree, 5}});
  auto counted = s.Send(PlayerMessageCategory::ReferralCode, PlayerMessageTypes::ReferralCodeCounting,
                        {{ItemIdConst::InviteCode, 1}});
  // These two are preconditions of the case: index 0 lies below the 2 that the first profile
  // reached, so a client that kept the old indices would take this mail for already pulled.
  ASSERT_EQ(mail->msgIndex, 0);
  ASSERT_EQ(counted->msgIndex, 0);
  ASSERT_TRUE(s.FramesUntil([&] { return s.http->Count("ProcessMessageAction") == 8 && s.Idle(); }))
      << "the second profile's mail was never pulled";
  EXPECT_TRUE(s.ServerClaimed(mail->msgId));
  EXPECT_TRUE(s.ServerClaimed(counted->msgId));
  EXPECT_EQ(s.ClientEnergy(), energy + 5);
  EXPECT_EQ(s.ServerEnergy(), s.ClientEnergy());
  // 1 and not 4: the three friends counted for the first profile must not show up in the second
  // one's album.
  EXPECT_EQ(InvitedFriends(s), 1);

  // Back to the first profile: its claimed mail stays claimed, its new mail arrives.
  s.Login("device-first");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_EQ(s.ProfileId(), first);
  auto later = s.Mail({{ItemIdConst::EnergyFree, 2}});
  // An equality, so claiming any of the first profile's six old messages again would carry the
  // count past 9 and this test would fail, here or after the extra seconds below.
  ASSERT_TRUE(s.FramesUntil([&] { return s.http->Count("ProcessMessageAction") == 9 && s.Idle(); }));
  EXPECT_TRUE(s.ServerClaimed(later->msgId));
  // Gives a repeated claim time to be posted before the count is checked again.
  s.Seconds(3);
  EXPECT_EQ(s.http->Count("ProcessMessageAction"), 9u) << "nothing claimed twice";
  EXPECT_EQ(InvitedFriends(s), 3);
  EXPECT_EQ(s.Seen("PreHandleError"), 0u);
  EXPECT_EQ(s.Seen("ClientDisconnected"), 0u);
}

// Takes one step that the server refuses fatally, then tries the next one on the stopped worker.
// The story must hear nothing of the second step until the player presses the alert's button.
TEST(ClientFaultsEndToEndTest, AStepRefusedAfterAFatalStopIsNotReportedAsDone) {
  GameSession s;
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // The two callbacks are recorded apart: answers holds the results told to the story, failures
  // counts the runs of the failure callback. A refused step may reach only the second.
  std::vector<Result> answers;
  int failures = 0;
  StoryStub story(Progression().currentSeason, Progression().currentEpisode);
  // Asks for a read check of one command the way the story does, with both callbacks writing to
  // the test's own variables.
  auto read = [&](int32_t commandId) {
    CommandStub command(commandId);
    DataCenter::Instance().GetDataPlayer().OnReadCheck(
        &story, command, 0, [&](Result r) { answers.push_back(r); }, [&] { ++failures; });
  };

  // The server refuses the step with a code that is neither retried nor ignored: a fatal stop.
  s.server->Faults().AddItemFault({0x110004, std::string("UpdatePlayerProgression")});
  const int32_t start = Progression().currentCommandId;
  read(start);
  // The success is told before the server has answered, because the client runs the step itself
  // first. That is why the refusal arrives only later, as a stop of the worker.
  ASSERT_EQ(answers, std::vector<Result>{Result::SUCCESS}) << "the first step was taken locally";
  // The command the player now stands on. It must differ from start, or the later check that the
  // second step did not move the player would prove nothing.
  const int32_t taken = Progression().currentCommandId;
  ASSERT_NE(taken, start);
  ASSERT_TRUE(s.FramesUntil(
      [&] { return s.remote->ActionWorker()->Mode() == RemoteServiceActionWorker::WorkMode::Error; }, 100));
  EXPECT_EQ(s.Seen("ClientDisconnected"), 1u);
  // Counted after the stop, so the posts of the first step are the baseline and a single further
  // one would show at the end.
  const size_t steps = s.http->Count("UpdatePlayerProgression");
  // The whole record as text, so that a change to any field by the refused step is noticed, not
  // just one to the command id.
  const std::string before = RecordTree(&Progression());

  // The stopped worker refuses the next step before its pre-handler runs.
  read(taken);
  // Still the one SUCCESS of the first step; a second entry would let the story go on past a step
  // that was never taken.
  EXPECT_EQ(answers.size(), 1u) << "the story was told the refused step was done";
  ASSERT_FALSE(s.alert->codes.empty());
  EXPECT_EQ(s.alert->codes.back(), kDropped);
  EXPECT_EQ(Progression().currentCommandId, taken) << "the story must not pass the line";
  EXPECT_EQ(RecordTree(&Progression()), before);
  // The failure callback hangs on the alert's button: 0 runs while the alert is open, 1 after
  // PressAll.
  EXPECT_EQ(failures, 0);
  s.alert->PressAll();
  EXPECT_EQ(failures, 1) << "the alert's button runs the failure callback";
  s.Seconds(3);
  EXPECT_EQ(s.http->Count("UpdatePlayerProgression"), steps) << "nothing is sent";
}

// A step taken by the client but never handled by the server is written to the mirror at once. The
// next login has to replace it in memory and on disk with the server's state.
TEST(ClientFaultsEndToEndTest, ADiscardedStepLeavesNoTraceInTheMirrorAfterTheNextLogin) {
  GameSession s;
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const int32_t start = Progression().currentCommandId;
  // Text of the server's copy before the step. The server's record, the client's and the mirror
  // are all held against it at the end.
  const std::string server = ServerProgression(s);

  // The connection drops before the server handles the step: it stays the client's alone.
  for (int i = 0; i < 3; ++i)
    s.server->Faults().Add({LnF::Server::FaultKind::DropConnection, "/action", false});
  StoryStub story(Progression().currentSeason, Progression().currentEpisode);
  CommandStub command(start);
  std::vector<Result> answers;
  DataCenter::Instance().GetDataPlayer().OnReadCheck(&story, command, 0, [&](Result r) { answers.push_back(r); },
                                                     nullptr);
  // The dropped connection does not matter here: the story gets its answer from the local run,
  // before any reply.
  ASSERT_EQ(answers, std::vector<Result>{Result::SUCCESS});
  ASSERT_NE(Progression().currentCommandId, start);
  EXPECT_EQ(MirroredProgression(), RecordTree(&Progression())) << "the step is mirrored at once";
  // Fewer than 3 pending faults means that at least one drop was used, so the step was really
  // posted and lost. No open transfer may remain either, or a late one could still reach the
  // server once the faults are cleared.
  ASSERT_TRUE(s.FramesUntil([&] { return s.server->Faults().Pending() < 3 && s.curl->PendingCount() == 0; }, 100));
  // Takes back the unused drops, which would otherwise hit later posts to the same path.
  s.server->Faults().Clear();

  // The next login gives the server's data, without the step.
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(Progression().currentCommandId, start);
  EXPECT_EQ(ServerProgression(s), server);
  // Equality with the whole server text shows that no other field of the discarded step survived
  // beside the command id.
  EXPECT_EQ(RecordTree(&Progression()), server);
  EXPECT_EQ(MirroredProgression(), server) << "the mirror kept the discarded step";
}

// Binds one account, queries it, then moves it to a second profile. The platform is checked in the
// request, in the reply and in the stored profile, and the token may be stored only as a digest.
TEST(ClientFaultsEndToEndTest, BindingRequestsAndRepliesNameThePlatform) {
  GameSession s;
  s.Login("device-binding");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const std::string owner = s.ProfileId();
  // The client has to be added to the service before it can be fetched by the next line.
  AccountBindActionClientExtension::AddAccountBindClient(*s.remote->RemoteService());
  auto client = AccountBindActionClientExtension::GetAccountBindClient(*s.remote->RemoteService());
  ASSERT_NE(client, nullptr);
  // Both profiles use this same token, which is what makes the second profile's bind a conflict.
  const std::string token = "gpg-account-7731";

  // Binds the token for the profile now logged in and runs frames until the callback came. The
  // reply is null if the result is of another type, so callers assert on it first. Expectations
  // are used inside because a fatal assertion cannot stand in a lambda that returns a value.
  auto bind = [&](bool unbindPrevious) {
    std::shared_ptr<Kestrix::BaseGame::PlatformBindResponse> reply;
    bool answered = false;
    // Asked with GooglePlayGame, while the checks below look for GooglePlay in the request, the
    // reply and the profile: the two must come out as one platform.
    client->BindBlank(AccountServicePlatform::GooglePlayGame, token, "device", unbindPrevious,
                      [&](const NetActionCallbackContext& context) {
                        answered = true;
                        // This holds for the refused bind too: a conflict is an ordinary answer
                        // with error code 0, and the refusal is found in its Result.
                        EXPECT_EQ(context.ErrorCode(), 0) << context.DebugErrorMessage().value_or("");
                        reply = std::dynamic_pointer_cast<Kestrix::BaseGame::PlatformBindResponse>(context.ActionResult());
                      });
    EXPECT_TRUE(s.FramesUntil([&] { return answered; }, 100));
    return reply;
  };
  // Asks which profile holds the token. No error code is checked here; a failed query shows as a
  // null reply.
  auto status = [&] {
    std::shared_ptr<Kestrix::BaseGame::PlatformBindStatusResponse> reply;
    bool answered = false;
    client->BindQueryStatus(AccountServicePlatform::GooglePlay, token, "Ada", [&](const NetActionCallbackContext& c) {
      answered = true;
      reply = std::dynamic_pointer_cast<Kestrix::BaseGame::PlatformBindStatusResponse>(c.ActionResult());
    });
    EXPECT_TRUE(s.FramesUntil([&] { return answered; }, 100));
    return reply;
  };

  auto bound = bind(false);
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(SentPlatform(s, "PlatformBindBlankAction"), "\"GooglePlay\"")
      << "the Google Play games account (1) by its name";
  EXPECT_EQ(bound->TargetPlatform, AccountServicePlatform::GooglePlay);
  EXPECT_EQ(bound->Result, PlatformBindResult::ESuccess);
  auto stored = s.ServerProfile();
  // The list can be absent, so both its presence and its size are settled before the first entry
  // is read.
  ASSERT_TRUE(stored->boundAccounts && stored->boundAccounts->size() == 1);
  EXPECT_EQ((*stored->boundAccounts)[0]->platform, AccountServicePlatform::GooglePlay) << "the server read the name";
  // Searches the text of the whole profile, so the plain token would be found in any field and not
  // just in the account entry.
  EXPECT_EQ(LnF::Server::ProfileStore::Serialize(*stored).find(token), std::string::npos)
      << "the account token is kept as a digest only";
  EXPECT_EQ((*stored->boundAccounts)[0]->tokenDigest, LnF::Server::BindingAnswers::TokenDigest(token));

  auto found = status();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Platform, AccountServicePlatform::GooglePlay);
  EXPECT_EQ(found->BoundProfileId, owner);

  // Stays empty until the token arrives, which is what the wait below looks for; the error
  // callback reports a failure by itself.
  std::string queried;
  client->QueryBindToken(
      AccountServicePlatform::GooglePlay, [&](const std::string& t) { queried = t; }, [&](int code) {
        ADD_FAILURE() << "token query failed: " << code;
      });
  ASSERT_TRUE(s.FramesUntil([&] { return !queried.empty(); }, 100));
  EXPECT_EQ(SentPlatform(s, "PlatformBindQueryTokenAction"), "\"GooglePlay\"");
  EXPECT_EQ(queried, LnF::Server::BindingAnswers::TokenDigest(token)) << "what the profile holds, as its digest";

  // The same account from another profile: refused, unless the player moves it.
  s.Login("device-binding-other");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_NE(s.ProfileId(), owner);
  // Without unbindPrevious the account stays with its owner. The client fetched before this login
  // is still the one in use.
  auto refused = bind(false);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->Result, PlatformBindResult::EFailed);
  auto moved = bind(true);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->Result, PlatformBindResult::ESuccess);
  // The profile now holds this very token, so binding it again without unbindPrevious gives a
  // result of its own and not the EFailed of a foreign account.
  auto again = bind(false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Result, PlatformBindResult::EAlreadyBoundSameToken);
  auto now = status();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->BoundProfileId, s.ProfileId());
  // Fetched by id, because the session has moved on to the other profile. The list must still
  // exist and be empty, not be missing.
  auto previous = s.server->Service().Profile(owner);
  EXPECT_TRUE(previous->boundAccounts && previous->boundAccounts->empty()) << "the first profile lost the account";
}

}  // namespace
}  // namespace facade_test
