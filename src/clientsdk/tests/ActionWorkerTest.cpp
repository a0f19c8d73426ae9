/*
 * Drives the action worker through a fake remote service whose clock moves by explicit ticks and
 * whose HTTP requests are recorded until a test answers them by index. The usual cycle is to queue
 * actions, tick until a batch leaves, answer that request, then tick again so that the outcomes
 * are delivered. The cases pin down when batches leave, how failed ordered actions are held and
 * resent, which codes stop the worker, and how stopping or a new login ends waiting actions.
 * Nothing is sent or delivered between ticks, so the position of each tick matters.
 */
#include <gtest/gtest.h>

#include <regex>

#include "TestActions.h"
#include "TestRemoteService.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"

using namespace Kestrix::ClientSDK;
using namespace Kestrix::BaseGame;
using SdkTest::AnswerText;
using SdkTest::Item;
using SdkTest::OkAnswer;
using Mode = RemoteServiceActionWorker::WorkMode;

namespace {

// In decimal this is 131084, the form it takes inside the ClientDisconnected message text. It is
// the code expected on actions that the worker ends itself after a stop, a reset or an offline
// run, as opposed to a code that came in an answer.
constexpr int32_t kDropped = 0x2000C;

class ActionWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override { service.Login("s1"); }

  // The outcome is recorded under the step number, not the sequence id. The two differ after a
  // second login, when step 3 carries sequence 1, so checks on names and checks on ids are not
  // interchangeable.
  std::shared_ptr<SerializableDataBase> Step(int32_t step) {
    return worker.RunAction(std::make_shared<SdkTest::StoryStep>(step), service.Record("step" + std::to_string(step)));
  }
  // Any channel other than Player yields a social query, so passing the order channel here would
  // not queue an ordered action; Step does that.
  void Query(ActionChannel channel, const std::string& name) {
    std::shared_ptr<BaseAction> action;
    if (channel == ActionChannel::Player)
      action = std::make_shared<SdkTest::PlayerQuery>();
    else
      action = std::make_shared<SdkTest::SocialQuery>();
    worker.RunAction(action, service.Record(name));
  }
  // Ticks of 100 ms until the worker's stopwatch reads at least the value.
  void TickUntil(int64_t stopwatch) {
    while (worker.StopwatchMilliseconds() < stopwatch) service.Tick(100);
  }
  size_t Requests() const { return service.http.requests.size(); }
  // Reads the ids out of the raw request text in the order they appear, so a comparison with Range
  // checks both the content and the order of a batch. An index with no request throws from at()
  // instead of reading past the end.
  std::vector<int64_t> Sequences(size_t request) const {
    std::vector<int64_t> ids;
    static const std::regex pattern(R"re("sequence_id":(\d+))re");
    const std::string& body = service.http.requests.at(request).body;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), pattern); it != std::sregex_iterator(); ++it)
      ids.push_back(std::stoll((*it)[1]));
    return ids;
  }
  std::vector<int64_t> Range(int64_t first, int64_t last) const {
    std::vector<int64_t> ids;
    for (int64_t i = first; i <= last; ++i) ids.push_back(i);
    return ids;
  }
  std::vector<std::string> OutcomeNames() const {
    std::vector<std::string> names;
    for (const auto& outcome : service.outcomes) names.push_back(outcome.name);
    return names;
  }
  // An action with no outcome yet gives -12345, which matches no code used here. A check for 0
  // therefore fails when the callback has not run, instead of passing or dereferencing null.
  int32_t CodeOf(const std::string& name) const {
    const SdkTest::Outcome* outcome = service.OutcomeOf(name);
    return outcome ? outcome->code : -12345;
  }
  std::string Header(size_t request, const std::string& name) const {
    const std::string* value = service.http.requests.at(request).options.customHeaders.Find(name);
    return value ? *value : "(absent)";
  }

  SdkTest::TestRemoteService service;
  // Bound to the worker owned by service, so it has to stay declared after service: members are
  // initialised in declaration order.
  RemoteServiceActionWorker& worker = *service.worker;
};

// ---------------------------------------------------------------- running and queueing

TEST_F(ActionWorkerTest, SequenceIdsCountPerChannelAndRestartAtEveryLogin) {
  // Reads the newest entry still in the queue. No tick runs in this test, so the entry just added
  // is still there; on an empty queue back() would be undefined.
  auto lastSequence = [&](ActionChannel channel) {
    return worker.GetSendActionQueue(channel).NetActions.back()->Sequence;
  };
  Step(1);
  EXPECT_EQ(lastSequence(ActionChannel::PlayerAsyncReplay), 1);
  Step(2);
  EXPECT_EQ(lastSequence(ActionChannel::PlayerAsyncReplay), 2);
  Query(ActionChannel::Player, "q");
  // Each channel counts from its own base: the first player action is 200000000000 + 1 and the
  // first social one 300000000000 + 1, while ordered actions start at plain 1.
  EXPECT_EQ(lastSequence(ActionChannel::Player), 200000000001);
  Query(ActionChannel::Social, "s");
  EXPECT_EQ(lastSequence(ActionChannel::Social), 300000000001);
  // Only the order and player channels count as activity for the heartbeat.
  EXPECT_EQ(service.heartBeatPostponed, 3);

  service.Login("s2");
  Step(3);
  EXPECT_EQ(lastSequence(ActionChannel::PlayerAsyncReplay), 1);
  Query(ActionChannel::Player, "q2");
  EXPECT_EQ(lastSequence(ActionChannel::Player), 200000000001);
}

TEST_F(ActionWorkerTest, PreHandlerRunsInsideRunActionOnAFreshContext) {
  service.data.ProfileId = std::string("profile-1");
  // The pre-handler's result is the return value of RunAction itself, available before any request
  // exists. The zero request count below confirms that no server round trip was needed.
  auto result = std::dynamic_pointer_cast<SdkTest::StepResult>(Step(4));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->step, 4);
  ASSERT_EQ(SdkTest::PreHandledSteps().size(), 1u);
  EXPECT_EQ(SdkTest::PreHandledSteps()[0].actionTime, 1546300800);
  EXPECT_EQ(Requests(), 0u);

  Step(5);
  auto& queued = worker.GetSendActionQueue(ActionChannel::PlayerAsyncReplay).NetActions;
  ASSERT_EQ(queued.size(), 2u);
  // Both actions are still queued, so comparing the pointers shows that each one owns a separate
  // context. Sharing one would let a later action overwrite the player id or time of an earlier
  // one.
  EXPECT_NE(queued[0]->HandlerContext, queued[1]->HandlerContext);
  EXPECT_EQ(queued[0]->HandlerContext->PlayerID, "profile-1");
  EXPECT_EQ(queued[0]->HandlerContext->ActionTime, 1546300800);
  ASSERT_TRUE(queued[0]->HandlerContext->SharedHandlerContext);
  EXPECT_TRUE(queued[0]->HandlerContext->SharedHandlerContext->empty());

  // A channel-2 action has no pre-handler.
  EXPECT_EQ(worker.RunAction(std::make_shared<SdkTest::PlayerQuery>()), nullptr);
  EXPECT_EQ(SdkTest::PreHandledSteps().size(), 2u);
}

TEST_F(ActionWorkerTest, CallerMistakesAreRefusedWithoutChangingAnything) {
  EXPECT_THROW(worker.RunAction(std::make_shared<SdkTest::UnknownAction>()), std::invalid_argument);
  // std::invalid_argument derives from std::logic_error, so this catch would also accept the
  // refusal tested above. The exact text is what proves that the immediate-send rule was the one
  // that fired.
  try {
    worker.RunAction(std::make_shared<SdkTest::StoryStep>(1), nullptr, nullptr, /*immediateSend=*/true);
    ADD_FAILURE() << "an ordered action was sent at once";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Action:SdkTest::StoryStep is in order channel , can't be sent immediately");
  }
  // Neither refusal may leave a trace: no pre-handler has run, nothing is queued and the worker is
  // still running, unlike a failure inside a pre-handler, which stops it.
  EXPECT_TRUE(SdkTest::PreHandledSteps().empty());
  EXPECT_TRUE(worker.GetSendActionQueue(ActionChannel::PlayerAsyncReplay).NetActions.empty());
  EXPECT_EQ(worker.Mode(), Mode::Running);
}

TEST_F(ActionWorkerTest, QueueLimitIsCheckedBeforeThePreHandlerRuns) {
  // No tick runs, so nothing leaves the queue and it fills to exactly 500. The 501st call must
  // throw before its pre-handler: the handled count stays at 500, so local state never gets ahead
  // of what can be sent.
  for (int i = 0; i < 500; ++i) Step(i);
  try {
    Step(500);
    ADD_FAILURE() << "the 501st action was queued";
  } catch (const RemoteServiceActionWorker::SendQueueMaximumException& e) {
    EXPECT_STREQ(e.what(), "send queue[OrderPlayer] current size: 500 already reached maximum count: 500");
  }
  EXPECT_EQ(SdkTest::PreHandledSteps().size(), 500u);
  EXPECT_EQ(worker.GetSendActionQueue(ActionChannel::PlayerAsyncReplay).NetActions.size(), 500u);
}

// ---------------------------------------------------------------- when batches leave

TEST_F(ActionWorkerTest, FourWaitingActionsWaitAndTheFifthSendsAllFive) {
  // Three ticks make only 300 ms, well short of the 2000 ms wait, so the fifth action is the sole
  // reason the batch leaves. All five then go together instead of the newest going alone.
  for (int i = 1; i <= 4; ++i) Step(i);
  for (int i = 0; i < 3; ++i) service.Tick(100);
  EXPECT_EQ(Requests(), 0u);
  Step(5);
  service.Tick(100);
  ASSERT_EQ(Requests(), 1u);
  EXPECT_EQ(Sequences(0), Range(1, 5));
  EXPECT_EQ(Header(0, "s-sid"), "s1");
}

TEST_F(ActionWorkerTest, SingleActionWaits2000MsSinceTheChannelsLastBatch) {
  Step(1);
  TickUntil(1900);
  EXPECT_EQ(Requests(), 0u);
  TickUntil(2000);
  ASSERT_EQ(Requests(), 1u);

  service.http.Answer(0, OkAnswer(1));
  service.Tick(100);
  EXPECT_EQ(CodeOf("step1"), 0);
  // Queued at about 2100 ms but sent at 4000, not 4100: the wait runs from the previous batch at
  // 2000, not from the moment the action was queued.
  Step(2);
  TickUntil(3900);
  EXPECT_EQ(Requests(), 1u);
  TickUntil(4000);
  EXPECT_EQ(Requests(), 2u);
}

TEST_F(ActionWorkerTest, HundredTwentyActionsLeaveAsFiftyFiftyTwentyOneBatchAtATime) {
  for (int i = 1; i <= 120; ++i) Step(i);
  service.Tick(100);
  ASSERT_EQ(Requests(), 1u);
  EXPECT_EQ(Sequences(0), Range(1, 50));
  // These 3000 ms outlast the 2000 ms wait and 70 actions are still queued, yet nothing leaves,
  // because the open batch alone blocks the channel.
  for (int i = 0; i < 30; ++i) service.Tick(100);
  EXPECT_EQ(Requests(), 1u);

  service.http.Answer(0, OkAnswer(50));
  // One tick both delivers the 50 outcomes and sends the next batch, so answers are handled before
  // sending within a tick. Splitting the two over separate ticks would break the request count
  // below.
  service.Tick(100);
  ASSERT_EQ(Requests(), 2u);
  EXPECT_EQ(Sequences(1), Range(51, 100));
  EXPECT_EQ(service.outcomes.size(), 50u);

  service.http.Answer(1, OkAnswer(50));
  service.Tick(100);
  ASSERT_EQ(Requests(), 3u);
  EXPECT_EQ(Sequences(2), Range(101, 120));
  service.http.Answer(2, OkAnswer(20));
  service.Tick(100);
  EXPECT_EQ(service.outcomes.size(), 120u);
  EXPECT_EQ(service.outcomes.back().name, "step120");
}

TEST_F(ActionWorkerTest, OtherChannelsSendAtOnceButKeepOneBatchInFlight) {
  Step(1);
  Query(ActionChannel::Player, "q1");
  // The step waits for company or for 2000 ms, so the one request after this tick belongs to the
  // player query. The in-flight limit is per channel: q2 is held behind q1 while the social query
  // still gets out.
  service.Tick(100);
  ASSERT_EQ(Requests(), 1u);
  EXPECT_EQ(Header(0, "s-chn"), "Player");
  Query(ActionChannel::Player, "q2");
  Query(ActionChannel::Social, "s1");
  service.Tick(100);
  ASSERT_EQ(Requests(), 2u);
  EXPECT_EQ(Header(1, "s-chn"), "Social");

  service.http.Answer(0, OkAnswer(1));
  service.Tick(100);
  ASSERT_EQ(Requests(), 3u);
  EXPECT_EQ(Header(2, "s-chn"), "Player");
  EXPECT_EQ(Sequences(2), std::vector<int64_t>{200000000002});
  EXPECT_EQ(CodeOf("q1"), 0);
}

TEST_F(ActionWorkerTest, TickActsOnceEvery100MsAndDropsTheRemainder) {
  struct Case {
    int64_t delta;
    int updates;
  };
  // The cases share one accumulator, so their order matters. 50 + 250 reaches 300 and acts once,
  // then falls back to zero; 50 + 50 acts again, and 99 + 1 gives the third. Keeping the spare 200
  // would make the third case act too early.
  for (const Case& c : {Case{50, 0}, Case{250, 1}, Case{50, 1}, Case{50, 2}, Case{99, 2}, Case{1, 3}}) {
    worker.FixedUpdate(c.delta);
    EXPECT_EQ(service.clientUpdates, c.updates) << c.delta;
  }
}

TEST_F(ActionWorkerTest, SendingWaitsForTheLoginAnswerAfterAReset) {
  worker.Reset();
  // A player query normally leaves on the next tick, so five silent ticks show that sending is
  // closed after Reset. The session id must be set before ConnectActionClients here, since the
  // next request carries it in its header.
  Query(ActionChannel::Player, "q");
  for (int i = 0; i < 5; ++i) service.Tick(100);
  EXPECT_EQ(Requests(), 0u);
  service.data.SessionId = std::string("s2");
  worker.ConnectActionClients();
  service.Tick(100);
  ASSERT_EQ(Requests(), 1u);
  EXPECT_EQ(Header(0, "s-sid"), "s2");
}

// ---------------------------------------------------------------- retries

TEST_F(ActionWorkerTest, RetryKeepsTheFirstOrderAndWaitsBeforeEachResend) {
  worker.SetReplayActionRetryParameter(5);
  for (int i = 1; i <= 3; ++i) Step(i);
  TickUntil(2000);
  ASSERT_EQ(Requests(), 1u);
  // Answer items pair with the batch by position. The third item reports success but follows a
  // failure, so step3 is not delivered on the strength of it and stays queued behind step2.
  service.http.Answer(0, AnswerText({{}, {0x20002, "no route"}, {}}));
  service.Tick(100);
  // The first is delivered; the second and everything after it are held.
  EXPECT_EQ(OutcomeNames(), std::vector<std::string>{"step1"});
  Step(4);
  auto& queued = worker.GetSendActionQueue(ActionChannel::PlayerAsyncReplay).NetActions;
  ASSERT_EQ(queued.size(), 3u);
  // The counter rises for every action that has to be sent again, including step3, whose own item
  // succeeded. Step4 was not in the failed batch, so it is still at 0.
  EXPECT_EQ(queued[0]->RetryCounter, 1);
  EXPECT_EQ(queued[1]->RetryCounter, 1);
  EXPECT_EQ(queued[2]->RetryCounter, 0);

  // First resend: no extra wait, but the 2000 ms rule since the failed batch.
  TickUntil(3900);
  EXPECT_EQ(Requests(), 1u);
  TickUntil(4000);
  ASSERT_EQ(Requests(), 2u);
  EXPECT_EQ(Sequences(1), Range(2, 4));

  service.http.Answer(1, AnswerText({{0x6017, "previous failed"}, {}, {}}));
  service.Tick(100);
  // Second resend of the head waits 12 s since the batch that failed.
  TickUntil(4000 + 11900);
  EXPECT_EQ(Requests(), 2u);
  TickUntil(4000 + 12000);
  ASSERT_EQ(Requests(), 3u);
  EXPECT_EQ(Sequences(2), Range(2, 4));

  // The held third was applied already: the server says so, and it counts as done.
  service.http.Answer(2, AnswerText({{}, {0x600D, "sequence duplicated"}, {}}));
  service.Tick(100);
  // A duplicate report on a resent action becomes code 0, because an earlier send already reached
  // the server. On a first send the same code is passed to the callback unchanged, as a later test
  // shows.
  EXPECT_EQ(OutcomeNames(), (std::vector<std::string>{"step1", "step2", "step3", "step4"}));
  for (const auto& outcome : service.outcomes) EXPECT_EQ(outcome.code, 0) << outcome.name;
  EXPECT_EQ(worker.Mode(), Mode::Running);
}

TEST_F(ActionWorkerTest, HeldActionsGoAtOnceWhenFiveWait) {
  for (int i = 1; i <= 3; ++i) Step(i);
  TickUntil(2000);
  service.http.Answer(0, AnswerText({{}, {0x20002, "no route"}, {}}));
  service.Tick(100);
  // Steps 2 and 3 are held, and three more make five. The batch then leaves a few ticks after the
  // failed one, so the count of five overrides the 2000 ms wait for held actions as well.
  for (int i = 4; i <= 6; ++i) Step(i);
  service.Tick(100);
  ASSERT_EQ(Requests(), 2u);
  EXPECT_EQ(Sequences(1), (std::vector<int64_t>{2, 3, 4, 5, 6}));
}

TEST_F(ActionWorkerTest, SixthRetryableFailureOfTheSameActionIsFatal) {
  worker.SetReplayActionRetryParameter(5);
  Step(1);
  TickUntil(2000);
  ASSERT_EQ(Requests(), 1u);
  // From the second resend on, the wait is 12000 ms times the number of resends already made:
  // 12000, 24000, 36000, 48000. The first would be zero, so the ordinary 2000 ms rule decides.
  const int waits[] = {2000, 12000, 24000, 36000, 48000};
  for (size_t resend = 1; resend <= 5; ++resend) {
    SCOPED_TRACE(resend);
    // Read before the answer is processed, because the resend overwrites this time and the wait is
    // measured from the batch that failed.
    int64_t sentAt = worker.GetSendActionQueue(ActionChannel::PlayerAsyncReplay).LastSendRequestTime;
    service.http.Answer(resend - 1, AnswerText({{0x20003, "garbled"}}));
    TickUntil(sentAt + waits[resend - 1] - 100);
    EXPECT_EQ(Requests(), resend);
    TickUntil(sentAt + waits[resend - 1]);
    ASSERT_EQ(Requests(), resend + 1);
    EXPECT_EQ(Sequences(resend), std::vector<int64_t>{1});
  }
  EXPECT_TRUE(service.outcomes.empty());
  // With a limit of 5, the first send and five resends make six attempts, and the sixth failure
  // stops the worker. Step1 ends with its own code 0x20003, 131075 in the message, not with the
  // dropped code.
  service.http.Answer(5, AnswerText({{0x20003, "garbled"}}));
  service.Tick(100);
  EXPECT_EQ(service.Messages(), std::vector<std::string>{"ClientDisconnected=131075"});
  EXPECT_EQ(worker.Mode(), Mode::Error);
  EXPECT_EQ(CodeOf("step1"), 0x20003);
}

TEST_F(ActionWorkerTest, RetryParameterTakesTwoToTen) {
  struct Case {
    int32_t value;
    int32_t kept;
  };
  // A value outside the range is ignored rather than clamped. The worker starts at 1, so 1 and 11
  // leave 1 in place, and 0 leaves the 10 set just before it. The cases run on one worker, so
  // their order matters.
  for (const Case& c : {Case{1, 1}, Case{11, 1}, Case{2, 2}, Case{10, 10}, Case{0, 10}, Case{5, 5}}) {
    worker.SetReplayActionRetryParameter(c.value);
    EXPECT_EQ(worker.GetSendActionQueue(ActionChannel::PlayerAsyncReplay).ActionRetryTimes, c.kept) << c.value;
  }
}

// ---------------------------------------------------------------- classification

TEST_F(ActionWorkerTest, FatalCodesAnnounceBeforeTheCallbacksAndStopEverything) {
  // The same code can be fatal or not depending on the channel: 0x10005 stops the worker on the
  // order channel but is just an outcome on the player channel. Session and configuration codes
  // are fatal outside the order channel too.
  struct Case {
    const char* name;
    ActionChannel channel;
    int32_t code;
    const char* message;  // null: not fatal
  };
  const Case cases[] = {
      {"session expired, order channel", ActionChannel::PlayerAsyncReplay, 0x6009, "SessionExpired"},
      {"session expired, player channel", ActionChannel::Player, 0x6009, "SessionExpired"},
      {"session not open", ActionChannel::PlayerAsyncReplay, 0x6008, "SessionExpired"},
      {"config mismatch, social channel", ActionChannel::Social, 0x10010, "GameConfigMismatched"},
      {"game error, order channel", ActionChannel::PlayerAsyncReplay, 0x10005, "ClientDisconnected"},
      {"maintenance, order channel", ActionChannel::PlayerAsyncReplay, 0x1003, "ClientDisconnected"},
      {"game error, player channel", ActionChannel::Player, 0x10005, nullptr},
      {"no connection, player channel", ActionChannel::Player, 0x20002, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh service for each case, shadowing the fixture's members, because a fatal case leaves
    // its worker stopped.
    SdkTest::TestRemoteService service;
    service.Login("s1");
    RemoteServiceActionWorker& worker = *service.worker;
    auto run = [&](const std::string& name) {
      std::shared_ptr<BaseAction> action;
      if (c.channel == ActionChannel::PlayerAsyncReplay)
        action = std::make_shared<SdkTest::StoryStep>(1);
      else if (c.channel == ActionChannel::Player)
        action = std::make_shared<SdkTest::PlayerQuery>();
      else
        action = std::make_shared<SdkTest::SocialQuery>();
      worker.RunAction(action, service.Record(name));
    };
    run("a");
    run("b");
    run("c");
    while (worker.StopwatchMilliseconds() < 2000) service.Tick(100);
    ASSERT_EQ(service.http.requests.size(), 1u);
    // Queued behind the batch in flight: ended too when the worker stops.
    run("other");
    // Cleared so that the first event left must come from this answer. The announcement has to
    // precede even the callback of "a", which succeeded.
    service.events.clear();
    service.http.Answer(0, AnswerText({{}, {c.code, "refused"}, {}}));
    service.Tick(100);

    EXPECT_EQ(service.OutcomeOf("a")->code, 0);
    EXPECT_EQ(service.OutcomeOf("b")->code, c.code);
    if (c.message) {
      EXPECT_EQ(service.Messages(), std::vector<std::string>{std::string(c.message) + "=" + std::to_string(c.code)});
      ASSERT_FALSE(service.events.empty());
      EXPECT_EQ(service.events.front(), std::string("message:") + c.message);
      EXPECT_EQ(worker.Mode(), Mode::Error);
      // Not delivered with its own answer; ended with the stopped code.
      EXPECT_EQ(service.OutcomeOf("c")->code, kDropped);
      EXPECT_EQ(service.OutcomeOf("other")->code, kDropped);
      // 3000 ms is longer than the 2000 ms wait, so a worker that was still sending would have
      // made a second request by now.
      for (int i = 0; i < 30; ++i) service.Tick(100);
      EXPECT_EQ(service.http.requests.size(), 1u);
    } else {
      EXPECT_TRUE(service.messages.empty());
      EXPECT_EQ(service.OutcomeOf("c")->code, 0);
      EXPECT_EQ(worker.Mode(), Mode::Running);
    }
  }
}

TEST_F(ActionWorkerTest, SequenceDuplicatedOnTheOrderChannelIsDeliveredAndDrainingGoesOn) {
  Step(1);
  Step(2);
  TickUntil(2000);
  // This is the first send of step1, so the duplicate code goes to its callback as it is. It
  // counts neither as a retry nor as fatal, and step2 behind it is delivered normally.
  service.http.Answer(0, AnswerText({{0x600D, "sequence duplicated"}, {}}));
  service.Tick(100);
  EXPECT_EQ(CodeOf("step1"), 0x600D);
  EXPECT_EQ(CodeOf("step2"), 0);
  EXPECT_EQ(worker.Mode(), Mode::Running);
  EXPECT_TRUE(service.messages.empty());
}

TEST_F(ActionWorkerTest, LogoutAnswerEndsTheSessionOrStopsTheWorker) {
  struct Case {
    int32_t code;
    Mode mode;
  };
  // Both answers clear the session and the profile before the callback runs; only the final mode
  // differs. On a logout 0x20002 stops the worker at once, although for a story step the same code
  // leads to a resend.
  for (const Case& c : {Case{0, Mode::Running}, Case{0x20002, Mode::Error}}) {
    SdkTest::TestRemoteService service;
    service.Login("s1");
    service.data.ProfileId = std::string("profile-1");
    // Starts as true so that a callback that never runs fails the check as well.
    bool sessionSeenByCallback = true;
    service.worker->RunAction(std::make_shared<SdkTest::LogoutProbe>(), [&](const NetActionCallbackContext& context) {
      sessionSeenByCallback = service.data.SessionId.has_value();
      EXPECT_EQ(context.ErrorCode(), c.code);
    });
    while (service.worker->StopwatchMilliseconds() < 2000) service.Tick(100);
    ASSERT_EQ(service.http.requests.size(), 1u);
    service.http.Answer(0, AnswerText({{c.code, ""}}));
    service.Tick(100);
    EXPECT_FALSE(sessionSeenByCallback) << c.code;
    EXPECT_FALSE(service.data.ProfileId);
    EXPECT_EQ(service.worker->Mode(), c.mode) << c.code;
  }
}

// ---------------------------------------------------------------- delivery

TEST_F(ActionWorkerTest, NotificationFlagsReachTheFeatureClientsInOrderBeforeTheCallback) {
  Query(ActionChannel::Player, "q");
  service.Tick(100);
  // Drops events from sending, so the list below holds just what this one answer causes. It is
  // compared as a whole, which fixes the order: feature hooks, then the configuration message,
  // then the callback.
  service.events.clear();
  service.http.Answer(0, AnswerText({{0, "", 0x7F | 0x1000}}));
  service.Tick(100);
  std::vector<std::string> expected = {"hook:PlayerMessages", "hook:BroadcastMessages", "hook:LiveEvents",
                                       "hook:PromotionPacks", "hook:PromotionPacks",     "hook:Subscriptions",
                                       "message:NewGameConfig", "callback:q"};
  EXPECT_EQ(service.events, expected);
  EXPECT_EQ(service.Messages(), std::vector<std::string>{"NewGameConfig=0"});
}

TEST_F(ActionWorkerTest, CallbackThatThrowsIsLoggedAndTheOthersAreStillDelivered) {
  worker.RunAction(std::make_shared<SdkTest::PlayerQuery>(),
                   [](const NetActionCallbackContext&) { throw std::runtime_error("callback broke"); });
  Query(ActionChannel::Player, "second");
  service.Tick(100);
  // Both queries share one batch, so the exception is thrown while the second outcome is still to
  // be delivered. It must be caught per callback, or "second" would be lost.
  service.http.Answer(0, OkAnswer(2));
  service.Tick(100);
  EXPECT_EQ(service.exceptions, std::vector<std::string>{"callback broke"});
  EXPECT_EQ(CodeOf("second"), 0);
}

// ---------------------------------------------------------------- stopping and resetting

TEST_F(ActionWorkerTest, FailedPreHandlerStopsTheWorkerAndLaterActionsAreRefusedAtOnce) {
  Step(1);
  EXPECT_EQ(worker.RunAction(std::make_shared<SdkTest::BrokenStep>(), service.Record("broken")), nullptr);
  EXPECT_EQ(worker.Mode(), Mode::Error);
  auto messages = service.Messages();
  ASSERT_EQ(messages.size(), 2u);
  // rfind with position 0 is a starts-with test, so the text after the code may vary. The second
  // message carries 131084, the dropped code.
  EXPECT_EQ(messages[0].rfind("PreHandleError=[0x100001]", 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find("step refused"), std::string::npos);
  EXPECT_EQ(messages[1], "ClientDisconnected=131084");

  EXPECT_EQ(Step(2), nullptr);
  EXPECT_EQ(Step(3), nullptr);
  // Refused before the pre-handler, and announced only once.
  EXPECT_EQ(SdkTest::PreHandledSteps().size(), 1u);
  EXPECT_EQ(service.Messages().size(), 2u);

  TickUntil(5000);
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(OutcomeNames(), (std::vector<std::string>{"step1", "broken", "step2", "step3"}));
  // Step1 was queued properly before the failure, yet it ends with the same code as the refused
  // actions: a stop empties the queue instead of sending what is left.
  for (const auto& outcome : service.outcomes) EXPECT_EQ(outcome.code, kDropped) << outcome.name;

  // A new login is the way back from the error mode; queueing and pre-handlers work again
  // afterwards.
  service.Login("s2");
  Step(4);
  EXPECT_EQ(SdkTest::PreHandledSteps().size(), 2u);
  EXPECT_EQ(worker.Mode(), Mode::Running);
}

TEST_F(ActionWorkerTest, ActionRunFromInsideAPreHandlerIsRefused) {
  worker.RunAction(std::make_shared<SdkTest::NestingStep>());
  auto messages = service.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages[0].find("PreHandle Re-enter detected! New Action is SdkTest::StoryStep , Pushed Action is "
                             "SdkTest::NestingStep"),
            std::string::npos)
      << messages[0];
  // The inner step's handler must not run at all. The running flag has to be cleared on this
  // failure path too, or later actions would look re-entrant.
  EXPECT_TRUE(SdkTest::PreHandledSteps().empty());
  EXPECT_FALSE(worker.IsRunningActionPreHandle());
}

TEST_F(ActionWorkerTest, OfflineActionsRunLocallyAndEndWithoutBeingSent) {
  service.offline = true;
  // Offline play still returns the local result. The action then ends with the dropped code, so
  // callers must not read that code as proof that the pre-handler did not run.
  EXPECT_TRUE(std::dynamic_pointer_cast<SdkTest::StepResult>(Step(3)));
  TickUntil(3000);
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(CodeOf("step3"), kDropped);
}

TEST_F(ActionWorkerTest, ResetEndsWaitingActionsAndDropsTheOldSessionsLateAnswer) {
  Step(1);
  TickUntil(2000);
  ASSERT_EQ(Requests(), 1u);
  Step(2);  // queued behind the batch in flight
  service.Login("s2");
  Step(3);  // sequence 1 again in the new session
  // A lone action leaves after a single tick here, so the 2000 ms wait is not counted from the old
  // session's batch.
  service.Tick(100);
  ASSERT_EQ(Requests(), 2u);
  EXPECT_EQ(Header(1, "s-sid"), "s2");
  EXPECT_EQ(Sequences(1), std::vector<int64_t>{1});
  EXPECT_EQ(CodeOf("step1"), kDropped);
  EXPECT_EQ(CodeOf("step2"), kDropped);
  EXPECT_EQ(service.OutcomeOf("step1")->message, "Action dropped: the remote service was reset");

  // The old batch answers late: it reaches nobody and leaves the new batch in flight.
  service.http.Answer(0, AnswerText({{0, "", 0, R"({"s_t":"StepResult","step":1})"}}));
  // Five waiting actions would leave on the next tick if the late answer had freed the channel.
  // The count staying at 2 proves that the new batch is still in flight.
  for (int i = 4; i <= 8; ++i) Step(i);
  service.Tick(100);
  EXPECT_EQ(service.OutcomeOf("step3"), nullptr);
  EXPECT_EQ(Requests(), 2u);

  service.http.Answer(1, OkAnswer(1));
  service.Tick(100);
  EXPECT_EQ(CodeOf("step3"), 0);
  // Step3 reuses sequence 1, the id the late answer was for. A null result shows that the old
  // StepResult was not matched to it by number.
  EXPECT_EQ(service.OutcomeOf("step3")->result, nullptr);
  ASSERT_EQ(Requests(), 3u);
  EXPECT_EQ(Sequences(2), Range(2, 6));
}

}  // namespace
