#pragma once
// The owner of a runner and worker in tests: a virtual clock, the fake
// transport, and a record of every message command, hook and callback in the
// order they happened.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FakeRemoteActionHttp.h"
#include "clientsdk/service/IRemoteServiceClock.h"
#include "clientsdk/service/IRemoteServiceFacade.h"
#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/RemoteServiceActionRunner.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "clientsdk/service/RemoteServiceDataContext.h"
#include "foundation/base/IShareLogDelegate.h"

namespace SdkTest {

class VirtualClock : public Kestrix::ClientSDK::IRemoteServiceClock {
 public:
  int64_t MonotonicMilliseconds() override { return milliseconds; }
  int64_t UnixSeconds() override { return 1700000000 + milliseconds / 1000; }
  int64_t milliseconds = 5000;
};

// Keeps the library's log lines of one test.
class CapturedLog : public Kestrix::BaseGame::IShareLogDelegate {
 public:
  void Debug(const std::string& content) override { lines.push_back("D " + content); }
  void Warn(const std::string& content) override { lines.push_back("W " + content); }
  void Error(const std::string& content) override { lines.push_back("E " + content); }
  bool Has(const std::string& line) const;
  std::vector<std::string> lines;
};

// Installs a CapturedLog for the scope.
struct ScopedLogCapture {
  ScopedLogCapture();
  ~ScopedLogCapture();
  std::shared_ptr<CapturedLog> log = std::make_shared<CapturedLog>();
};

struct Outcome {
  std::string name;
  int32_t code;
  std::string message;
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> result;
};

class TestRemoteService final : public Kestrix::ClientSDK::IRemoteServiceFacade {
 public:
  explicit TestRemoteService(bool fixedUpdateMode = true);

  const std::string& RootUrl() const override { return rootUrl; }
  const std::string& GameNamespace() const override { return gameNamespace; }
  const std::string& Md5Salt() const override { return salt; }
  Kestrix::ClientSDK::IRemoteActionHttp& ActionHttp() override { return http; }
  bool OfflineMode() const override { return offline; }
  Kestrix::ClientSDK::RemoteServiceDataContext& DataContext() override { return data; }
  Kestrix::ClientSDK::RemoteServiceActionRunner& ActionRunner() override { return *runner; }
  Kestrix::ClientSDK::RemoteServiceActionWorker& ActionWorker() override { return *worker; }
  int64_t GetActionTime() override { return actionTime; }
  void SendMessageCommand(const std::string& message, const std::any& body) override;
  void LogException(std::exception_ptr exception) override;
  void UpdateActionClients(int64_t) override { ++clientUpdates; }
  void ConnectActionClients() override { events.push_back("connect"); }
  void DisconnectActionClients(int64_t) override { events.push_back("disconnect"); }
  void PostponeHeartBeat(int64_t) override { ++heartBeatPostponed; }
  void PullPlayerMessagesNow() override { events.push_back("hook:PlayerMessages"); }
  void PullBroadcastMessagesNow() override { events.push_back("hook:BroadcastMessages"); }
  void PullLiveEvents() override { events.push_back("hook:LiveEvents"); }
  void RefreshPromotionPacks() override { events.push_back("hook:PromotionPacks"); }
  void PullSubscriptionTransactions() override { events.push_back("hook:Subscriptions"); }

  // Reset and a good login answer: the worker sends from now on.
  void Login(const std::string& sessionId);
  // Advances the clock and ticks the worker by the same milliseconds.
  void Tick(int64_t milliseconds);
  // A callback that records its outcome under the name.
  Kestrix::ClientSDK::NetActionCallback Record(const std::string& name);
  const Outcome* OutcomeOf(const std::string& name) const;
  // Message commands received, as "name=body" (int and text bodies).
  std::vector<std::string> Messages() const;

  std::string rootUrl = "https://game.test";
  std::string gameNamespace = "SdkTest";
  std::string salt = "sdk-test-salt1";
  bool offline = false;
  int64_t actionTime = 1546300800;
  FakeRemoteActionHttp http;
  Kestrix::ClientSDK::RemoteServiceDataContext data;
  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::unique_ptr<Kestrix::ClientSDK::RemoteServiceActionRunner> runner;
  std::unique_ptr<Kestrix::ClientSDK::RemoteServiceActionWorker> worker;

  std::vector<std::string> events;
  std::vector<std::pair<std::string, std::any>> messages;
  std::vector<Outcome> outcomes;
  std::vector<std::string> exceptions;
  int clientUpdates = 0;
  int heartBeatPostponed = 0;
};

// Builds the text of a batch answer.
struct Item {
  int32_t code = 0;
  std::string message;
  int64_t flags = 0;
  std::string result = "null";  // JSON of the result
};
std::string AnswerText(const std::vector<Item>& items);
std::string OkAnswer(size_t count);

}  // namespace SdkTest
