/*
 * Drives the remote manager through a harness whose HTTP side holds each request until the test
 * answers it. The usual path is to queue an action, flush so that it is sent, answer the request
 * and then look at the task's value or at the order in which handlers ran. A task stays unfinished
 * until its answer has been handled, so handlers are attached before the flush. The remaining
 * tests need no answer: they check how the service is built, how its messages reach the event bus
 * and how frame time is converted.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "FacadeTestSupport.h"
#include "engine/time/Time.h"
#include "game/replayactions/energy/ClaimAdEnergy.h"
#include "game/replayactions/story/ReadCommandList.h"
#include "game/save/GameConfigLoader.h"

namespace facade_test {
namespace {

TEST(RemoteManagerTest, CreateRemoteServiceRefusesAMissingHostAndKeepsTheService) {
  FacadeHarness h;
  auto before = h.remote->RemoteService();
  // Null and empty are refused alike, and the exception has to come before the current service is
  // replaced: the checks after the loop expect the same object and host.
  for (const Nullable<std::string>& host : {Nullable<std::string>(), Nullable<std::string>("")}) {
    try {
      h.remote->CreateRemoteService(host);
      ADD_FAILURE() << "no error for an empty host";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "CreateRemoteService failed because host is null");
    }
  }
  EXPECT_EQ(h.remote->RemoteService(), before);
  EXPECT_EQ(h.remote->HostUrl(), "http://game.test");
}

TEST(RemoteManagerTest, ServiceIsBuiltForTheGameWithTheDeploymentSecrets) {
  FacadeHarness h;
  auto& service = *h.remote->RemoteService();
  auto settings = Kestrix::BaseGame::DeploymentSettings::Current();
  EXPECT_EQ(service.RootUrl(), "http://game.test");
  EXPECT_EQ(service.GameNamespace(), "LnF");
  EXPECT_EQ(service.Md5Salt(), settings->RequestSalt());
  EXPECT_EQ(service.DeviceIdKey(), settings->DeviceIdKey());
  ASSERT_NE(h.remote->GameConfigLoader(), nullptr);
  // The context stores the loader through its interface, so the manager's pointer is cast to that
  // type first. Both must point to one object, or the service would read a different configuration
  // from the game.
  EXPECT_EQ(service.DataContext().ConfigLoader.get(),
            static_cast<Kestrix::ClientSDK::IRemoteServiceGameConfigLoader*>(h.remote->GameConfigLoader().get()));
  // An outage is ridden out for 5 resends of the ordered channel, not the worker's default of 1.
  EXPECT_EQ(service.ActionWorker().GetSendActionQueue(Kestrix::BaseGame::ActionChannel::PlayerAsyncReplay).ActionRetryTimes,
            5);
  // The higher retry count applies to the ordered channel alone; this one keeps the default.
  EXPECT_EQ(service.ActionWorker().GetSendActionQueue(Kestrix::BaseGame::ActionChannel::Player).ActionRetryTimes, 1);
}

// Every caller's handler runs before the default error handler, for each awaitable on its own.
TEST(RemoteManagerTest, DefaultErrorHandlerRunsAfterTheCallersHandlers) {
  FacadeHarness h;
  std::vector<std::string> order;
  // Codes are noted in decimal, so 0x110004 appears below as 1114116 and 0x2000C as 131084.
  h.remote->SetDefaultErrorHandler([&](RemoteManager::RemoteResponseTask& task) {
    order.push_back("default " + std::to_string(task.Value().ErrorCode()));
  });
  auto first = h.remote->RunReplayAction(std::make_shared<LnF::ReplayActions::ReadCommandList>(1, 1, 105, "en"), true);
  auto second = h.remote->RunReplayAction(std::make_shared<LnF::ReplayActions::ReadCommandList>(1, 1, 106, "en"), true);
  // Passing false opts this task out of the default handler, so the expected order has no default
  // entry after "quiet".
  auto quiet = h.remote->RunReplayAction(std::make_shared<LnF::ReplayActions::ReadCommandList>(1, 1, 108, "en"), false);
  first->OnFinish([&](RemoteManager::RemoteResponseTask&) { order.push_back("first a"); });
  first->OnFinish([&](RemoteManager::RemoteResponseTask&) { order.push_back("first b"); });
  second->OnFinish([&](RemoteManager::RemoteResponseTask&) { order.push_back("second"); });
  quiet->OnFinish([&](RemoteManager::RemoteResponseTask&) { order.push_back("quiet"); });
  h.Flush();
  // All three actions travel in one request, which is why the answer below is a batch with three
  // entries.
  ASSERT_EQ(h.http->requests.size(), 1u);
  auto& request = h.http->requests[0];
  request.answered = true;
  // The second entry carries 0x110002, yet the second task reports 0x2000C: once the first action
  // has failed, the answers to the later ones are no longer used.
  request.callback(0, std::nullopt, BatchAnswer({{0x110004, "no"}, {0x110002, "no"}, {0x110002, "no"}}));
  h.Frames(2);
  // An error on the ordered channel stops the worker: the later actions end dropped (0x2000C).
  EXPECT_EQ(order, (std::vector<std::string>{"first a", "first b", "default 1114116", "second", "default 131084",
                                             "quiet"}));
  ASSERT_TRUE(first->Finished());
  EXPECT_TRUE(first->Value().HasError());
  EXPECT_EQ(first->Value().DebugErrorMessage(), std::string("no"));
  ASSERT_NE(first->Value().ActionRequest(), nullptr);
}

TEST(RemoteManagerTest, SuccessCarriesTheResultAndSkipsTheDefaultHandler) {
  FacadeHarness h;
  int defaults = 0;
  h.remote->SetDefaultErrorHandler([&](RemoteManager::RemoteResponseTask&) { ++defaults; });
  auto task = h.remote->RunReplayAction(std::make_shared<LnF::ReplayActions::ClaimAdEnergy>(), true);
  // Queuing alone sends nothing and finishes nothing; the result arrives only after the flush and
  // the answer.
  EXPECT_FALSE(task->Finished());
  h.Flush();
  h.AnswerOpen();
  ASSERT_TRUE(task->Finished());
  EXPECT_FALSE(task->Value().HasError());
  EXPECT_EQ(task->Value().ErrorCode(), 0);
  EXPECT_EQ(defaults, 0);
}

TEST(RemoteManagerTest, MessageCommandsReachTheEventBus) {
  FacadeHarness h;
  std::vector<std::pair<std::string, int32_t>> seen;
  Vantorel::Events::EventCenter::EventHandler<RemoteManager::RemoteServiceEvent> handler(
      [&](const void* sender, RemoteManager::RemoteServiceEvent& event) {
        EXPECT_EQ(sender, nullptr);
        // The pointer form of any_cast yields null for a body of another type instead of throwing.
        // The -1 noted in that case then fails the comparison below.
        const int32_t* code = std::any_cast<int32_t>(&event.body);
        seen.emplace_back(event.message, code ? *code : -1);
      });
  Vantorel::Events::EventCenter::Instance().Register(handler);
  h.remote->RemoteService()->SendMessageCommand("ClientDisconnected", int32_t{0x2000C});
  // The event centre is shared by the whole process and the handler refers to local variables, so
  // it must be removed before the test returns.
  Vantorel::Events::EventCenter::Instance().Unregister(handler);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int32_t>>{{"ClientDisconnected", 0x2000C}}));
}

// The fraction is cut off, not rounded: a sixtieth of a second is 16.67 ms and gives 16, and
// 0.0999 s gives 99.
TEST(RemoteManagerTest, FrameTimeIsWholeMillisecondsOfUnscaledTime) {
  struct Case {
    float seconds;
    int64_t milliseconds;
  };
  for (const Case& c : {Case{0.1f, 100}, Case{1.0f / 60.0f, 16}, Case{0.0999f, 99}, Case{0.0f, 0}})
    EXPECT_EQ(RemoteManager::FrameMilliseconds(c.seconds), c.milliseconds) << c.seconds;

  // A paused game still talks to the server.
  FacadeHarness h;
  engine::Time::SetTimeScale(0.0f);
  h.remote->RunReplayAction(std::make_shared<LnF::ReplayActions::ClaimAdEnergy>(), true);
  h.Flush();
  // The time scale is global, so it is set back at once for the tests that follow.
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(h.Sent(), std::vector<std::string>{"ClaimAdEnergy"});
}

}  // namespace
}  // namespace facade_test
