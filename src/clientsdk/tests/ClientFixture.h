#pragma once
// A remote service as the game builds it, over the fake transport and the
// virtual clock, logged in, with a table of server answers by action class.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeRemoteActionHttp.h"
#include "TestRemoteService.h"
#include "clientsdk/service/RemoteService.h"
#include "engine/json/JsonValue.h"

namespace ClientTest {

// One action as the server received it.
struct SentAction {
  std::string type;  // its "s_t"
  std::string channel;
  engine::json::JsonValue action;
  int64_t sequence = 0;
};

class ClientFixture {
 public:
  // The answer to one action; its "action" object is given.
  using Answer = std::function<SdkTest::Item(const engine::json::JsonValue& action)>;

  // subscriptionRevision: the "rev" of the subscription data the login loads.
  explicit ClientFixture(int64_t subscriptionRevision = 7);
  ~ClientFixture();
  ClientFixture(const ClientFixture&) = delete;
  ClientFixture& operator=(const ClientFixture&) = delete;

  // Reset, then a good login answer: the clients connect at the next tick.
  void Login();
  // One worker tick of the given milliseconds; open batches are answered
  // from the table first unless autoAnswer is off.
  void Tick(int64_t milliseconds = 100);
  // Ticks of 100 ms for the given seconds.
  void Run(int64_t seconds);
  int64_t Now() const { return clock->UnixSeconds(); }

  // Every action sent so far, in order.
  std::vector<SentAction> Sent() const;
  std::vector<SentAction> SentOf(const std::string& type) const;
  // The message commands received, in order.
  std::vector<std::string> MessageNames() const;
  const std::any* LastBody(const std::string& name) const;

  // Unmapped actions are answered with success and no result.
  std::map<std::string, Answer> answers;
  bool autoAnswer = true;
  // Answers the open batches now.
  void AnswerOpenBatches();

  SdkTest::ScopedLogCapture log;
  std::shared_ptr<SdkTest::FakeRemoteActionHttp> http = std::make_shared<SdkTest::FakeRemoteActionHttp>();
  std::shared_ptr<SdkTest::VirtualClock> clock = std::make_shared<SdkTest::VirtualClock>();
  std::unique_ptr<Kestrix::ClientSDK::RemoteService> service;
  std::vector<std::pair<std::string, std::any>> messages;

 private:
  int64_t subscriptionRevision;
  size_t answered = 0;
  std::vector<SentAction> sent;
};

// An answer item with a result record written as JSON.
SdkTest::Item Result(const std::string& json, int64_t flags = 0);
SdkTest::Item Failure(int32_t code, const std::string& message);
// A PlayerMessage record as the server writes it.
std::string MessageJson(const std::string& id, const std::string& category, const std::string& type, int64_t index,
                        const std::vector<std::pair<int32_t, int32_t>>& items = {});
std::string MessageListJson(const std::vector<std::string>& messages);

}  // namespace ClientTest
