/*
 * Checks how a batch of actions becomes one signed HTTP request and how the answer, or its
 * failure, is spread back over the actions. Most tests hand prepared actions straight to the
 * runner, look at the request recorded by service.http, then answer it by hand and read the
 * channel's receive queue. The last test goes through the worker instead, with delivery at once.
 * Each test or table row builds its own TestRemoteService, so no queue, flag or message carries
 * over.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "TestActions.h"
#include "TestRemoteService.h"
#include "clientsdk/worker/RemoteServiceActionRunner.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"

using namespace Kestrix::ClientSDK;
using namespace Kestrix::BaseGame;
using SdkTest::TestRemoteService;

namespace {

// Computes the expected signature with OpenSSL directly, so the test doesn't check the client's
// hashing against itself. The high half of each byte comes first, in lower case: byte 0xA7 becomes
// "a7".
std::string OpenSslMd5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr), 1);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

// Copies the headers into a vector of pairs so that one comparison covers their order as well as
// names and values.
std::vector<std::pair<std::string, std::string>> Headers(const RemoteServiceNetOptions& options) {
  return {options.customHeaders.begin(), options.customHeaders.end()};
}

// Builds an action with the channel, sequence number and timeout already filled in, because these
// tests bypass the worker. The default time is the one the expected body below contains; a timeout
// of 0 leaves the choice to the runner's default.
std::shared_ptr<NetAction> Queued(std::shared_ptr<BaseAction> action, ActionChannel channel, int64_t sequence,
                                  int64_t time = 1546300800, int32_t timeout = 0) {
  auto netAction = std::make_shared<NetAction>(std::move(action));
  netAction->HandlerContext = std::make_shared<HandlerContext>("", nullptr, time, nullptr, nullptr);
  netAction->ActionChannel = channel;
  netAction->Sequence = sequence;
  netAction->NetWaitTimeOut = timeout;
  return netAction;
}

// Compares the whole body as text, so member order, the explicit nulls and the absence of blanks
// are all part of what is fixed here. A change in how actions are written fails this test even if
// the JSON still means the same.
TEST(ActionBatchRequest, WritesTheExampleBatchSignedOverTheExactBody) {
  TestRemoteService service;
  auto episode = std::make_shared<SdkTest::SwitchEpisode>();
  episode->season = 1;
  episode->episode = 2;
  service.runner->RunNetSendBatchActionHandle(ActionChannel::PlayerAsyncReplay, std::string("s1"), "/action",
                                              {Queued(episode, ActionChannel::PlayerAsyncReplay, 3)}, true,
                                              service.worker->SessionGeneration());

  ASSERT_EQ(service.http.requests.size(), 1u);
  const auto& request = service.http.requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://game.test/action");
  EXPECT_EQ(request.body,
            R"({"actions":[{"action":{"s_t":"SwitchEpisode","season":1,"episode":2,"protocol_version":"default"},)"
            R"("time":1546300800,"sequence_id":3}],"session_id":"s1","profile_id":null})");
  // The signature is taken over the recorded body plus a suffix, so it matches only if the signed
  // bytes are exactly the bytes sent. The channel header carries "OrderPlayer", which differs from
  // the enum's name.
  std::vector<std::pair<std::string, std::string>> expected = {
      {"s-sid", "s1"}, {"s-chn", "OrderPlayer"}, {"s-sig", OpenSslMd5Hex(request.body + "sdk-test-salt1")}};
  EXPECT_EQ(Headers(request.options), expected);
  // The action asked for 0 seconds, so the default of 60 applies, and the monitor's abort time is
  // twice that.
  EXPECT_EQ(request.options.timeout, 60);
  EXPECT_EQ(request.options.networkStatusMonitorAbortTimeout, 120);
  EXPECT_FALSE(request.options.ignoreNetWorkError);
  EXPECT_FALSE(request.options.acceptGzipEncoding);
}

// A missing session is written in two ways: as an empty header value, so that the header is still
// present, and as null in the body. PlayerAsyncReplay is the one channel in the table whose header
// name differs from its enum name.
TEST(ActionBatchRequest, HeadersNameTheChannelAndKeepAnEmptySession) {
  struct Case {
    ActionChannel channel;
    const char* name;
  };
  const Case cases[] = {{ActionChannel::PlayerAsyncReplay, "OrderPlayer"}, {ActionChannel::Player, "Player"},
                        {ActionChannel::Social, "Social"},       {ActionChannel::Matchmaking, "Matchmaking"},
                        {ActionChannel::Clan, "Clan"},           {ActionChannel::Search, "Search"},
                        {ActionChannel::Friend, "Friend"}};
  for (const Case& c : cases) {
    TestRemoteService service;
    service.runner->RunNetSendBatchActionHandle(c.channel, std::nullopt, "/action",
                                                {Queued(std::make_shared<SdkTest::PlayerQuery>(), c.channel, 1)},
                                                true, service.worker->SessionGeneration());
    ASSERT_EQ(service.http.requests.size(), 1u) << c.name;
    const auto& request = service.http.requests[0];
    auto headers = Headers(request.options);
    // Must stop the test on failure, since the lines below index into the headers.
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[0], std::make_pair(std::string("s-sid"), std::string())) << c.name;
    EXPECT_EQ(headers[1], std::make_pair(std::string("s-chn"), std::string(c.name)));
    EXPECT_NE(request.body.find(R"("session_id":null)"), std::string::npos);
  }
}

// The request timeout is the largest of 60 and the actions' own values. {30, 0} stays at 60, while
// {10, 200, 90} gives 200 and an abort time of 400; the position of the largest value doesn't
// matter.
TEST(ActionBatchRequest, TimeOutIsTheLargestOfTheBatchAndAtLeastTheDefault) {
  struct Case {
    std::vector<int32_t> timeouts;
    int timeout;
  };
  for (const Case& c : {Case{{0}, 60}, Case{{30, 0}, 60}, Case{{90, 10}, 90}, Case{{10, 200, 90}, 200}}) {
    TestRemoteService service;
    std::vector<std::shared_ptr<NetAction>> actions;
    for (size_t i = 0; i < c.timeouts.size(); ++i)
      actions.push_back(Queued(std::make_shared<SdkTest::PlayerQuery>(), ActionChannel::Player,
                               static_cast<int64_t>(i + 1), 0, c.timeouts[i]));
    service.runner->RunNetSendBatchActionHandle(ActionChannel::Player, std::string("s"), "/action", actions, true,
                                                service.worker->SessionGeneration());
    ASSERT_EQ(service.http.requests.size(), 1u);
    EXPECT_EQ(service.http.requests[0].options.timeout, c.timeout);
    EXPECT_EQ(service.http.requests[0].options.networkStatusMonitorAbortTimeout, 2 * c.timeout);
  }
  // An empty batch must not produce a request at all.
  TestRemoteService service;
  service.runner->RunNetSendBatchActionHandle(ActionChannel::Player, std::string("s"), "/action", {}, true,
                                              service.worker->SessionGeneration());
  EXPECT_TRUE(service.http.requests.empty());
}

struct Expected {
  int32_t code;
  std::string message;
};

// One way for a two-action batch to fail. The status, error and content are what the test
// transport answers with, while a non-empty throwOnPost makes the post itself throw. The number of
// expected entries is also the number of responses that must arrive.
struct FailureRow {
  const char* name;
  std::string url;
  int status;
  Nullable<std::string> error;
  Nullable<std::string> content;
  std::string throwOnPost;
  std::vector<Expected> expected;  // per action; an empty message: only the start is checked
  std::string messageStart = "";
};

// Every row sends two actions, and each must get a response whatever goes wrong. Transport codes
// are passed on unchanged. Of the server's batch codes, 4099, 4100 and 4105 arrive as themselves
// (0x1003, 0x1004, 0x1009), whereas 4104 is wrapped as 0x20005 with the number kept in the
// message. In the "null item" row the first action keeps its success and only the second fails.
TEST(ActionBatchAnswer, EveryFailureEndsTheUnansweredActionsWithItsCode) {
  const std::string failed = "SendNetRequest met error:";
  // A well-formed answer with a single item, used against two actions to provoke the length
  // mismatch.
  const std::string ok1 = SdkTest::AnswerText({{}});
  const FailureRow rows[] = {
      {"unknown transport failure", "/action", 0x20001, std::string("socket closed"), std::nullopt, "",
       {{0x20001, failed + "socket closed"}, {0x20001, failed + "socket closed"}}},
      {"no connection", "/action", 0x20002, std::string("connection refused"), std::nullopt, "",
       {{0x20002, failed + "connection refused"}, {0x20002, failed + "connection refused"}}},
      {"broken answer", "/action", 0x20003, std::string("truncated"), std::nullopt, "",
       {{0x20003, failed + "truncated"}, {0x20003, failed + "truncated"}}},
      {"http status", "/action", 0x2000D, std::string("HTTP 502"), std::nullopt, "",
       {{0x2000D, failed + "HTTP 502"}, {0x2000D, failed + "HTTP 502"}}},
      {"empty url", "", 0, std::nullopt, std::nullopt, "",
       {{-1, failed + "reqUrl can't be empty"}, {-1, failed + "reqUrl can't be empty"}}},
      {"not json", "/action", 0, std::nullopt, std::string("<html>bad gateway</html>"), "",
       {{0x20004, ""}, {0x20004, ""}}, failed + "De-Serialize action response failed. caught exception"},
      {"json null", "/action", 0, std::nullopt, std::string("null"), "",
       {{0x20004, ""}, {0x20004, ""}}, failed + "De-Serialize action response failed. caught exception"},
      {"empty object", "/action", 0, std::nullopt, std::string("{}"), "",
       {{0x20004, failed + "De-Serialize action response failed. The response is null."},
        {0x20004, failed + "De-Serialize action response failed. The response is null."}}},
      {"empty body", "/action", 0, std::nullopt, std::string(""), "",
       {{0x20004, failed + "De-Serialize action response failed. The response is empty."},
        {0x20004, failed + "De-Serialize action response failed. The response is empty."}}},
      {"maintenance", "/action", 0, std::nullopt, std::string(R"({"error_code":4099,"error_message":"back soon"})"), "",
       {{0x1003, failed + "back soon"}, {0x1003, failed + "back soon"}}},
      {"client version", "/action", 0, std::nullopt, std::string(R"({"error_code":4100,"error_message":"update"})"), "",
       {{0x1004, failed + "update"}, {0x1004, failed + "update"}}},
      {"ip fence", "/action", 0, std::nullopt, std::string(R"({"error_code":4105,"error_message":"fenced"})"), "",
       {{0x1009, failed + "fenced"}, {0x1009, failed + "fenced"}}},
      {"other batch code", "/action", 0, std::nullopt, std::string(R"({"error_code":4104,"error_message":"nope"})"), "",
       {{0x20005, failed + "Server Response with ErrorCode:4104 ErrorMessage:nope"},
        {0x20005, failed + "Server Response with ErrorCode:4104 ErrorMessage:nope"}}},
      {"no data", "/action", 0, std::nullopt, std::string(R"({"error_code":0,"error_message":null,"data":null})"), "",
       {{0x20006, failed + "Server Response is Empty"}, {0x20006, failed + "Server Response is Empty"}}},
      {"too few items", "/action", 0, std::nullopt, ok1, "",
       {{0x20007, failed + "response action length:1 is not equal to request action length: 2"},
        {0x20007, failed + "response action length:1 is not equal to request action length: 2"}}},
      {"no item list", "/action", 0, std::nullopt, std::string(R"({"error_code":0,"data":{"responses":null}})"), "",
       {{0x20007, failed + "response action length:0 is not equal to request action length: 2"},
        {0x20007, failed + "response action length:0 is not equal to request action length: 2"}}},
      {"null item", "/action", 0, std::nullopt,
       std::string(R"({"error_code":0,"data":{"responses":[{"error_code":0,"error_message":"","result":null},null]}})"),
       "",
       {{0, ""}, {0x20004, failed + "De-Serialize action response failed. Response 1 is null."}}},
      {"transport throws", "/action", 0, std::nullopt, std::nullopt, "transport exploded",
       {{0x1001, failed + "transport exploded"}, {0x1001, failed + "transport exploded"}}},
  };
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.name);
    TestRemoteService service;
    service.http.throwOnPost = row.throwOnPost;
    auto& sendQueue = service.worker->GetSendActionQueue(ActionChannel::PlayerAsyncReplay);
    // Raised by hand because the runner is called directly. Without this the check at the end of
    // the loop would pass even if the runner never cleared the flag.
    sendQueue.WaitSendActionFlag = true;
    service.runner->RunNetSendBatchActionHandle(
        ActionChannel::PlayerAsyncReplay, std::string("s1"), row.url,
        {Queued(std::make_shared<SdkTest::StoryStep>(1), ActionChannel::PlayerAsyncReplay, 1),
         Queued(std::make_shared<SdkTest::StoryStep>(2), ActionChannel::PlayerAsyncReplay, 2)},
        true, service.worker->SessionGeneration());
    // A row can fail before a request is recorded, as with the empty URL, and then there is
    // nothing to answer.
    if (!service.http.requests.empty()) service.http.Answer(0, row.status, row.error, row.content);

    auto& received = service.worker->GetRecvActionQueue(ActionChannel::PlayerAsyncReplay).RecvActions;
    ASSERT_EQ(received.size(), row.expected.size());
    for (size_t i = 0; i < received.size(); ++i) {
      const NetActionResponse& response = *received[i];
      EXPECT_EQ(response.Sequence, static_cast<int64_t>(i + 1));
      EXPECT_EQ(response.ErrorCode, row.expected[i].code) << i;
      // A missing message becomes a visible text, so it can't pass for the empty one that a
      // successful item is expected to have.
      std::string message = response.ErrorMessage.value_or("(none)");
      // When reading fails, the rest of the message comes from the exception, so only its start is
      // compared. The code is tested as well because a successful item also expects an empty
      // message, and that one must match exactly.
      if (row.expected[i].message.empty() && row.expected[i].code != 0)
        EXPECT_EQ(message.rfind(row.messageStart, 0), 0u) << message;
      else
        EXPECT_EQ(message, row.expected[i].message) << i;
      // Failed actions carry an exception object and successful ones don't, so code and exception
      // must agree for every response.
      EXPECT_EQ(response.ClientException != nullptr, row.expected[i].code != 0) << i;
    }
    // A queued batch never leaves its channel in flight.
    EXPECT_FALSE(sendQueue.WaitSendActionFlag);
    // Queued batches leave the verdict to the worker.
    EXPECT_TRUE(service.messages.empty());
  }
}

// The capture is declared first and so destroyed last, which keeps it in place for the service's
// whole life. The body breaks off after a colon, so parsing must fail.
TEST(ActionBatchAnswer, UnreadableAnswerIsLoggedWithTheReadingError) {
  SdkTest::ScopedLogCapture capture;
  TestRemoteService service;
  service.runner->RunNetSendBatchActionHandle(
      ActionChannel::Player, std::string("s1"), "/action",
      {Queued(std::make_shared<SdkTest::PlayerQuery>(), ActionChannel::Player, 200000000001)}, true,
      service.worker->SessionGeneration());
  service.http.Answer(0, "{\"error_code\":");
  bool readingLine = false, failureLine = false;
  // Two separate lines are expected, one with the parser's error and one with the resulting code
  // 0x20004. All lines are searched, so neither their order nor other log output matters.
  for (const auto& line : capture.log->lines) {
    readingLine |= line.rfind("E SendNetRequest DeSerialize met error\n", 0) == 0;
    failureLine |= line.rfind("E SendNetRequest met error:[0x20004]", 0) == 0;
  }
  EXPECT_TRUE(readingLine);
  EXPECT_TRUE(failureLine);
}

// Mixes a success, a server error and a result of an unknown class in one answer, to show that one
// item's failure leaves its neighbours alone. Each item lists code, message, notification flags
// and result.
TEST(ActionBatchAnswer, ItemsAnswerTheActionsByPosition) {
  TestRemoteService service;
  std::vector<std::shared_ptr<NetAction>> actions;
  for (int i = 1; i <= 3; ++i)
    actions.push_back(Queued(std::make_shared<SdkTest::StoryStep>(i), ActionChannel::PlayerAsyncReplay, i));
  service.runner->RunNetSendBatchActionHandle(ActionChannel::PlayerAsyncReplay, std::string("s1"), "/action", actions,
                                              true, service.worker->SessionGeneration());
  service.http.Answer(0, SdkTest::AnswerText({{0, "", 1, R"({"s_t":"StepResult","step":7})"},
                                              {0x10005, "out of energy", 0, "null"},
                                              {0, "", 64, R"({"s_t":"NoSuchRecord","step":1})"}}));

  auto& received = service.worker->GetRecvActionQueue(ActionChannel::PlayerAsyncReplay).RecvActions;
  ASSERT_EQ(received.size(), 3u);
  // Compares pointers, so each response must refer to the very action object that was queued at
  // its position.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(received[i]->SendAction, actions[i]);
  auto result = std::dynamic_pointer_cast<SdkTest::StepResult>(received[0]->ServerResponseResult);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->step, 7);
  EXPECT_EQ(received[0]->NotificationFlags, 1);
  // An item's own error code arrives unchanged and without the "SendNetRequest met error:" prefix
  // that batch failures get.
  EXPECT_EQ(received[1]->ErrorCode, 0x10005);
  EXPECT_EQ(received[1]->ErrorMessage, "out of energy");
  EXPECT_EQ(received[1]->ServerResponseResult, nullptr);
  // A result of a class this build does not know reads as none; the item's code stays.
  EXPECT_EQ(received[2]->ServerResponseResult, nullptr);
  EXPECT_EQ(received[2]->ErrorCode, 0);
  EXPECT_EQ(received[2]->NotificationFlags, 64);
}

// Without fixed update mode each RunAction posts its own request straight away, so two are open
// before either is answered. An outcome is there as soon as its answer comes in, with no further
// step of the worker.
TEST(ActionBatchAnswer, ActionSentAtOnceIsDeliveredAtOnceAndItsFailureDisconnects) {
  TestRemoteService service(/*fixedUpdateMode=*/false);
  service.Login("s1");
  service.worker->RunAction(std::make_shared<SdkTest::PlayerQuery>(1), service.Record("first"));
  service.worker->RunAction(std::make_shared<SdkTest::PlayerQuery>(2), service.Record("second"));
  ASSERT_EQ(service.http.requests.size(), 2u);
  EXPECT_NE(service.http.requests[0].body.find(R"("sequence_id":200000000001)"), std::string::npos);

  service.http.Answer(0, SdkTest::OkAnswer(1));
  ASSERT_NE(service.OutcomeOf("first"), nullptr);
  EXPECT_EQ(service.OutcomeOf("first")->code, 0);

  // Answers the second request with a connection failure. The action gets the code itself, and one
  // ClientDisconnected message follows; the earlier success must not have sent any.
  service.http.Answer(1, 0x20002, std::string("connection refused"), std::nullopt);
  ASSERT_NE(service.OutcomeOf("second"), nullptr);
  EXPECT_EQ(service.OutcomeOf("second")->code, 0x20002);
  ASSERT_EQ(service.messages.size(), 1u);
  EXPECT_EQ(service.messages[0].first, "ClientDisconnected");
  // any_cast needs the exact type, so the message's payload has to be a std::string; any other
  // type throws and fails the test.
  EXPECT_EQ(std::any_cast<std::string>(service.messages[0].second).rfind("[0x20002]", 0), 0u);
}

}  // namespace
