// The redirect query keeps the client on the host it asked; exception traps
// are recorded.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "foundation/redirect/TargetServer.h"
#include "foundation/redirect/TargetServerResponse.h"

using namespace Kestrix::BaseGame;
using namespace Kestrix::BaseGame::Redirection;
using namespace server_test;

TEST(ServerRedirectTest, AnswersOkWithoutAnotherAddress) {
  ServerFixture f;
  auto client = f.Client();
  // The fields are nullable so that a case can send a null as well as an empty text.
  struct Case {
    const char* name;
    int32_t platform;
    Nullable<std::string> version, build, device;
    int32_t code;
  };
  // Each refusal takes one field away from the full query, so its code can only come from that
  // field. A null version, an empty build and platform 0 all count as missing.
  const std::vector<Case> cases = {
      {"a full query", 6, "1.0.0", "100", "device-1", 0},
      {"no version", 6, std::nullopt, "100", "device-1", 0x80002},
      {"no build", 6, "1.0.0", "", "device-1", 0x80003},
      {"no platform", 0, "1.0.0", "100", "device-1", 0x80004},
      {"no device", 6, "1.0.0", "100", std::nullopt, 0x80008},
  };
  for (const Case& c : cases) {
    // A fresh query for each case keeps a field from the previous one from filling the gap under
    // test.
    TargetServer query;
    query.PlatformEnum = c.platform;
    query.GameMainVersion = c.version;
    query.GameBuildId = c.build;
    query.DevideId = c.device;
    auto result = client.Post("/target_server2", query.ToJson(), {});
    ASSERT_TRUE(result) << c.name;
    EXPECT_EQ(result->status, 200) << c.name;
    // Read as the client reads it.
    auto reply = TargetServerResponse::FromJson(result->body);
    ASSERT_NE(reply, nullptr) << c.name;
    EXPECT_EQ(reply->ErrorCode, c.code) << c.name;
    // Accepting means a result with status 0 and a null or empty address, which leaves the client
    // where it is. A refusal carries the code alone, without a result.
    if (c.code == 0) {
      ASSERT_NE(reply->Result, nullptr) << c.name;
      EXPECT_EQ(reply->Result->Status, 0) << c.name;
      EXPECT_EQ(reply->Result->TargetServerUrl.value_or(""), "") << c.name;
    } else {
      EXPECT_EQ(reply->Result, nullptr) << c.name;
    }
  }
  // The JSON is cut off after the key, so it cannot be parsed and gets its own code instead of one
  // for a missing field.
  auto garbage = client.Post("/target_server2", "{\"PlatformEnum\":", {});
  ASSERT_TRUE(garbage);
  EXPECT_EQ(TargetServerResponse::FromJson(garbage->body)->ErrorCode, 0x80006);
}

TEST(ServerTrapTest, TrapRecordsAreKept) {
  ServerFixture f;
  auto client = f.Client();
  const std::string trap =
      R"({"type":"exception","data":{"devicePlatform":"GooglePlay","deviceId":"d","gameMainVersion":"1.0","gameBuildId":"1",)"
      R"("gamePatchId":"","profileId":"","sessionId":"","exceptionSource":"Client","exceptionMessage":"boom","exceptionStackTrace":""}})";
  auto kept = client.Post("/pendrix/v1", trap, {});
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->status, 200);
  // An empty body, plain text, a list and an object without data are refused. Unlike the redirect
  // query, this route reports a refusal through the HTTP status.
  for (const char* bad : {"", "not json", "[1,2]", R"({"type":"exception"})"}) {
    auto refused = client.Post("/pendrix/v1", bad, {});
    ASSERT_TRUE(refused) << bad;
    EXPECT_EQ(refused->status, 400) << bad;
  }
  // Comparing the whole list also shows that none of the four refused bodies was recorded.
  EXPECT_EQ(f.server->Service().Traps(), (std::vector<std::string>{trap}));
  // The file holds the body byte for byte, one record to a line.
  EXPECT_EQ(ReadText(f.dataDir / "traps.jsonl"), trap + "\n");
}
