/*
 * Checks that a reply record built on MessageRespBase can be read from plain JSON text. The
 * record's two fields are registered by name below, and the test passes a table of texts to
 * CreateFromJSON, then two texts that must be refused with an exception.
 */
#include <gtest/gtest.h>

#include "clientsdk/dispatch/MessageRespBase.h"
#include "foundation/plainjson/PlainJsonRegistration.h"

namespace SdkTest {

// Shaped as the game's one reply record of this kind.
class StatusResp : public Lanternfall::MessageRespBase<StatusResp> {
 public:
  int32_t status = 0;
  Kestrix::BaseGame::Nullable<std::string> errorMsg;
};

}  // namespace SdkTest

KX_PLAIN_CLASS(SdkTest::StatusResp) {
  KX_PLAIN("status", status);
  KX_PLAIN("errorMsg", errorMsg);
}

namespace {

TEST(MessageRespBaseTest, KeysByNameThenWhateverTheCase) {
  struct Case {
    const char* name;
    const char* json;
    int32_t status;
    Kestrix::BaseGame::Nullable<std::string> errorMsg;
  };
  const std::vector<Case> cases = {
      {"exact names", R"({"status":2,"errorMsg":"busy"})", 2, std::string("busy")},
      {"other letter case", R"({"Status":3,"ERRORMSG":"late"})", 3, std::string("late")},
      {"unknown keys are ignored", R"({"status":1,"extra":[1,2]})", 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto resp = SdkTest::StatusResp::CreateFromJSON(c.json);
    ASSERT_NE(resp, nullptr);
    EXPECT_EQ(resp->status, c.status);
    EXPECT_EQ(resp->errorMsg, c.errorMsg);
  }
  // The first text breaks off after the colon; the second is well-formed but holds a word where an
  // int32_t belongs. Both must throw, not return a null pointer.
  EXPECT_THROW(SdkTest::StatusResp::CreateFromJSON(R"({"status":)"), std::exception);
  EXPECT_THROW(SdkTest::StatusResp::CreateFromJSON(R"({"status":"two"})"), std::exception);
}

}  // namespace
