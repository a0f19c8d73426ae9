// The fault switches: each spoils one answer the way a network or a server
// can, and a client that sends the same batch again ends where it would have.
#include <gtest/gtest.h>

#include <thread>

#include "ServerTestSupport.h"
#include "foundation/records/SerializableDataLibrary.h"

using namespace Kestrix::BaseGame;
using namespace server_test;
using LnF::Server::Fault;
using LnF::Server::FaultKind;

namespace {

// Most tests here log a device in on a fresh ServerFixture, arm a fault for its next batch and
// compare what the client saw with what the server kept. PostBatch sends over plain HTTP because a
// spoilt answer may be no batch reply or no answer at all, and Outcome keeps those cases apart.
// The resend uses the same sequence numbers through client.Send, so its codes tell what happened
// to the first batch: 0x600D for an item already applied, 0 for one applied now.
struct Outcome {
  bool answered = false;  // a whole HTTP answer arrived
  int status = 0;
  bool batchReply = false;  // the body reads as a batch reply
};

// The headers are computed from the body, so the same string must be posted. Without an HTTP
// answer the default Outcome comes back, with status 0.
Outcome PostBatch(WireClient& client, const std::string& sessionId, const std::vector<Item>& items) {
  std::string body = client.BatchBody(sessionId, items);
  auto result = client.Post("/action", body, client.BatchHeaders(body, sessionId, "OrderPlayer"));
  Outcome outcome;
  if (!result) return outcome;
  outcome.answered = true;
  outcome.status = result->status;
  // A body that does not parse is an expected result here, so the exception only leaves batchReply
  // false.
  try {
    outcome.batchReply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body) != nullptr;
  } catch (const std::exception&) {
  }
  return outcome;
}

}  // namespace

TEST(ServerFaultTest, SpoiltAnswersAndTheResendConverge) {
  struct Case {
    const char* name;
    Fault fault;
    bool answered;
    int status;
    // The spoilt batch was applied, so its resend meets duplicates.
    bool applied;
  };
  // The last value of each fault says whether it strikes after the batch was handled. It decides
  // applied, while the kind alone decides what the client sees.
  const std::vector<Case> cases = {
      {"500 before handling", {FaultKind::Status500, "/action", false}, true, 500, false},
      {"500 after handling", {FaultKind::Status500, "/action", true}, true, 500, true},
      {"not JSON before handling", {FaultKind::NonJson, "/action", false}, true, 200, false},
      {"not JSON after handling", {FaultKind::NonJson, "/action", true}, true, 200, true},
      {"dropped before handling", {FaultKind::DropConnection, "/action", false}, false, 0, false},
      {"dropped after handling", {FaultKind::DropConnection, "/action", true}, false, 0, true},
  };
  for (const Case& c : cases) {
    // A new server for each case, so sequence numbers start at 1 and the wallet holds nothing from
    // the case before.
    ServerFixture f;
    auto client = f.Client();
    Login login = client.LoginAs("fault-device");
    ASSERT_NE(login.login, nullptr) << c.name;
    const std::string sid = *login.login->SessionId;
    const std::vector<Item> batch = {{Earn(5), f.now, 1}, {Earn(6), f.now, 2}};

    f.server->Faults().Add(c.fault);
    Outcome spoilt = PostBatch(client, sid, batch);
    EXPECT_EQ(spoilt.answered, c.answered) << c.name;
    EXPECT_EQ(spoilt.status, c.status) << c.name;
    EXPECT_FALSE(spoilt.batchReply) << c.name;

    // The fault is used up: the resend is answered.
    auto resent = client.Send(sid, batch);
    ASSERT_NE(resent, nullptr) << c.name;
    const std::vector<int32_t> duplicates = {0x600D, 0x600D}, applied = {0, 0};
    EXPECT_EQ(WireClient::Codes(*resent), c.applied ? duplicates : applied) << c.name;
    auto wallet = f.StoredWallet(*login.login->ProfileId);
    ASSERT_NE(wallet, nullptr) << c.name;
    // Two draws whichever of the two sends was applied; four would mean that both were.
    EXPECT_EQ(wallet->draws->size(), 2u) << c.name;
  }
}

TEST(ServerFaultTest, ADelayedAnswerOutlastsTheClientsTimeOut) {
  ServerFixture f;
  auto client = f.Client();
  Login login = client.LoginAs("slow-device");
  ASSERT_NE(login.login, nullptr);
  const std::string sid = *login.login->SessionId;
  f.server->Faults().Add({FaultKind::Delay, "/action", true, std::chrono::milliseconds(1500)});
  // The arguments are seconds and microseconds: 300 ms, well short of the 1500 ms delay.
  client.http.set_read_timeout(0, 300 * 1000);
  Outcome late = PostBatch(client, sid, {{Earn(5), f.now, 1}});
  EXPECT_FALSE(late.answered);
  // The batch was handled before the answer waited; the resend meets it.
  client.http.set_read_timeout(10, 0);
  auto resent = client.Send(sid, {{Earn(5), f.now, 1}, {Earn(6), f.now, 2}});
  ASSERT_NE(resent, nullptr);
  // Item 1 was applied during the timed-out request and is a duplicate; item 2 is new and gets 0.
  EXPECT_EQ(WireClient::Codes(*resent), (std::vector<int32_t>{0x600D, 0}));
}

TEST(ServerFaultTest, AStoppingServerDoesNotWaitOutADelay) {
  ServerFixture f;
  auto client = f.Client();
  Login login = client.LoginAs("stop-device");
  ASSERT_NE(login.login, nullptr);
  // An hour, so a Stop that waited for the delay would visibly hang the test.
  f.server->Faults().Add({FaultKind::Delay, "/action", false, std::chrono::hours(1)});
  std::thread waiting([&] { PostBatch(client, *login.login->SessionId, {{Earn(5), f.now, 1}}); });
  // Stop only once the request is inside the server: its delay is the one to cut short.
  while (f.server->Faults().Pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  f.server->Stop();
  // The thread uses the client and the fixture by reference, so it must end before they go out of
  // scope.
  waiting.join();
  EXPECT_FALSE(f.server->Running());
}

TEST(ServerFaultTest, ItemFaultsHoldBackTheRestOfTheBatch) {
  ServerFixture f;
  auto client = f.Client();
  Login login = client.LoginAs("item-fault-device");
  ASSERT_NE(login.login, nullptr);
  const std::string sid = *login.login->SessionId;
  // The fault goes by the action's name. The second one matches nothing in the batch and must not
  // affect either send.
  f.server->Faults().AddItemFault({0x6004, std::string("EarnCoins")});
  f.server->Faults().AddItemFault({0x6004, std::string("NoSuchAction")});
  const std::vector<Item> batch = {{Earn(5), f.now, 1}, {Earn(6), f.now, 2}};
  auto first = client.Send(sid, batch);
  ASSERT_NE(first, nullptr);
  // The first item takes the fault's code, and the one behind it is held back with 0x6017 although
  // no fault names it.
  EXPECT_EQ(WireClient::Codes(*first), (std::vector<int32_t>{0x6004, 0x6017}));
  auto second = client.Send(sid, batch);
  ASSERT_NE(second, nullptr);
  // Zeros rather than 0x600D show that neither item was applied the first time, and that the fault
  // struck only once.
  EXPECT_EQ(WireClient::Codes(*second), (std::vector<int32_t>{0, 0}));
}
