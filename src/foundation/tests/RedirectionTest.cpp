/*
 * Checks the JSON of the redirection query and of the reply to it, through their ToJson and
 * FromJson. Written text is compared byte for byte, which fixes the member names, their order and
 * the nulls. Read text is checked member by member: keys match in any case, missing ones leave
 * defaults, and bad bodies give either null or an exception. The last test joins the two
 * directions by reading back what was written. The fixture creates the record library before each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonTokenReader.h"
#include "foundation/plainjson/PlainJsonException.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/redirect/TargetServer.h"
#include "foundation/redirect/TargetServerResponse.h"
#include "foundation/redirect/TargetServerResponseStatus.h"

using namespace Kestrix::BaseGame;
using namespace Kestrix::BaseGame::Redirection;

namespace {

class RedirectionTest : public ::testing::Test {
 protected:
  // The returned pointer is dropped, so the tests can rely only on what the call itself leaves set
  // up.
  void SetUp() override { SerializableDataLibrary::CreateInsance(); }
};

}  // namespace

// An unset DevideId is written as null and not left out, so the query has the same four keys
// either way.
TEST_F(RedirectionTest, QueryIsWrittenByMemberNameInOrder) {
  TargetServer query;
  query.PlatformEnum = 6;
  query.GameMainVersion = "1.2.0";
  query.GameBuildId = "120";
  EXPECT_EQ(query.ToJson(), R"({"PlatformEnum":6,"GameMainVersion":"1.2.0","GameBuildId":"120","DevideId":null})");
  query.DevideId = "dev-1";
  EXPECT_EQ(query.ToJson(),
            R"({"PlatformEnum":6,"GameMainVersion":"1.2.0","GameBuildId":"120","DevideId":"dev-1"})");
}

// The same reply with its keys as the writer spells them, in lower case, and in mixed case with an
// unknown nested value added. All three must give the same result, so the unknown member has to be
// skipped whole.
TEST_F(RedirectionTest, ReplyKeysMatchWhateverTheirCase) {
  const std::vector<std::string> replies = {
      R"({"Result":{"Status":2,"RedirectServerName":"eu","TargetServerUrl":"http://eu","TargetPatchId":"p1",)"
      R"("TargetPatchSignature":"s1","Parameters":[{"Key":"patch_url","Value":"http://patch"}]},)"
      R"("ErrorCode":0,"ErrorMessage":"ok"})",
      R"({"result":{"status":2,"redirectservername":"eu","targetserverurl":"http://eu","targetpatchid":"p1",)"
      R"("targetpatchsignature":"s1","parameters":[{"key":"patch_url","value":"http://patch"}]},)"
      R"("errorcode":0,"errormessage":"ok"})",
      R"({"RESULT":{"STATUS":2,"redirectServerName":"eu","TARGETSERVERURL":"http://eu","targetPatchId":"p1",)"
      R"("TargetPatchSIGNATURE":"s1","PARAMETERS":[{"KEY":"patch_url","VALUE":"http://patch"}]},)"
      R"("ErrorCode":0,"errorMessage":"ok","Unknown":{"nested":[1,2]}})",
  };
  for (const auto& text : replies) {
    auto reply = TargetServerResponse::FromJson(text);
    ASSERT_NE(reply, nullptr) << text;
    EXPECT_EQ(reply->ErrorCode, 0) << text;
    EXPECT_EQ(reply->ErrorMessage, Nullable<std::string>("ok")) << text;
    ASSERT_NE(reply->Result, nullptr) << text;
    EXPECT_EQ(reply->Result->Status, TargetServerResponseStatus::RequireRedirect) << text;
    EXPECT_EQ(reply->Result->RedirectServerName, Nullable<std::string>("eu")) << text;
    EXPECT_EQ(reply->Result->TargetServerUrl, Nullable<std::string>("http://eu")) << text;
    EXPECT_EQ(reply->Result->TargetPatchId, Nullable<std::string>("p1")) << text;
    EXPECT_EQ(reply->Result->TargetPatchSignature, Nullable<std::string>("s1")) << text;
    ASSERT_TRUE(reply->Result->Parameters.has_value()) << text;
    // ASSERT, because the lines below index the first element.
    ASSERT_EQ(reply->Result->Parameters->size(), 1u) << text;
    EXPECT_EQ((*reply->Result->Parameters)[0]->Key, Nullable<std::string>("patch_url")) << text;
    EXPECT_EQ((*reply->Result->Parameters)[0]->Value, Nullable<std::string>("http://patch")) << text;
  }
}

// Ignoring case does not mean ignoring underscores: "result" matches Result, but "error_code" does
// not match ErrorCode, which stays 0 although the text says 7.
TEST_F(RedirectionTest, RecordKeysAreNotReplyKeys) {
  // Only the record keys that equal a member name in another case match.
  auto reply = TargetServerResponse::FromJson(
      R"({"result":{"status":4,"target_server_url":"http://x","patch_signatue":"s","redirect_server_name":"n",)"
      R"("parameters":[]},"error_code":7})");
  ASSERT_NE(reply, nullptr);
  ASSERT_NE(reply->Result, nullptr);
  EXPECT_EQ(reply->Result->Status, TargetServerResponseStatus::RequireAppStoreUpgrade);
  EXPECT_FALSE(reply->Result->TargetServerUrl.has_value());
  EXPECT_FALSE(reply->Result->TargetPatchSignature.has_value());
  EXPECT_FALSE(reply->Result->RedirectServerName.has_value());
  // An empty list in the text gives a list that is present and empty, which is not the same as the
  // absent one a missing key leaves.
  ASSERT_TRUE(reply->Result->Parameters.has_value());
  EXPECT_TRUE(reply->Result->Parameters->empty());
  EXPECT_EQ(reply->ErrorCode, 0);
}

// A missing Result stays null, while an empty object makes one with its defaults, Status Ok and no
// Parameters. Callers must therefore test Result before using it.
TEST_F(RedirectionTest, MissingKeysKeepDefaults) {
  auto reply = TargetServerResponse::FromJson(R"({"ErrorCode":500,"ErrorMessage":"busy"})");
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->ErrorCode, 500);
  EXPECT_EQ(reply->Result, nullptr);
  auto ok = TargetServerResponse::FromJson(R"({"Result":{}})");
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(ok->Result, nullptr);
  EXPECT_EQ(ok->Result->Status, TargetServerResponseStatus::Ok);
  EXPECT_FALSE(ok->Result->Parameters.has_value());
}

// A body falls into one of three groups. Empty text, white space and a JSON null give a null
// reply; text that is not well-formed JSON throws the reader's exception; and well-formed JSON
// with a value of the wrong kind, such as text for ErrorCode, throws PlainJsonException. Code that
// calls FromJson has to reckon with each of them.
TEST_F(RedirectionTest, BadBodiesAreClearErrorsOrNoAnswer) {
  EXPECT_EQ(TargetServerResponse::FromJson(""), nullptr);
  EXPECT_EQ(TargetServerResponse::FromJson(" \r\n"), nullptr);
  EXPECT_EQ(TargetServerResponse::FromJson("null"), nullptr);
  EXPECT_THROW(TargetServerResponse::FromJson(R"({"Result":)"), engine::json::JsonReaderException);
  EXPECT_THROW(TargetServerResponse::FromJson("<html>502</html>"), engine::json::JsonReaderException);
  EXPECT_THROW(TargetServerResponse::FromJson(R"({"ErrorCode":"x"})"), PlainJsonException);
}

TEST_F(RedirectionTest, ReplyWrittenByTheServerReadsBack) {
  TargetServerResponse reply;
  // Result is null in a new reply, so it must be made before its members are set.
  reply.Result = std::make_shared<TargetServerResponseDTO>();
  reply.Result->TargetServerUrl = "http://127.0.0.1:8080";
  auto parameter = std::make_shared<TargetServerParameterDTO>();
  parameter->Key = "ota_url";
  parameter->Value = "http://ota";
  reply.Result->Parameters = std::vector<std::shared_ptr<TargetServerParameterDTO>>{parameter};
  const std::string text = reply.ToJson();
  // Status was not set and is written as the number 0, and the unset strings come out as null.
  EXPECT_EQ(text,
            R"({"Result":{"Status":0,"RedirectServerName":null,"TargetServerUrl":"http://127.0.0.1:8080",)"
            R"("TargetPatchId":null,"TargetPatchSignature":null,"Parameters":[{"Key":"ota_url","Value":"http://ota"}]},)"
            R"("ErrorCode":0,"ErrorMessage":null})");
  auto back = TargetServerResponse::FromJson(text);
  ASSERT_NE(back, nullptr);
  // Writing the read reply again compares all written members at once, down to the nested
  // parameter.
  EXPECT_EQ(back->ToJson(), text);
}
