/*
 * Checks how actions, action items and responses are turned into one line of text with credentials
 * blanked out, and how a type name is shortened. Two probe records go through the flattening
 * calls, which use the process-wide record registry and do not take one as an argument. That
 * registry must exist before text can be produced, so one test creates it first, while the last
 * test needs it to be absent and skips itself otherwise.
 */
#include <gtest/gtest.h>

#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/actions/ActionResponse.h"
#include "foundation/actions/ActionUtil.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataRegistration.h"

using namespace Kestrix::BaseGame;

namespace util_test {
// Shaped like the binding and purchase records that carry credentials.
struct Receipt : SerializableDataBase {
  Nullable<std::string> id;
  Nullable<std::string> purchase_data;
  Nullable<std::string> signature;
};
struct CredentialProbe : BaseAction {
  Nullable<std::string> token;
  Nullable<std::string> social_token;
  Nullable<std::string> session_id;
  Nullable<std::string> display_name;
  // Hidden as a whole because of its key: the expected text has "<redacted>" in place of the
  // entire object.
  std::shared_ptr<Receipt> tessaro_receipt;
  // Has the same type under a key that is not hidden, so the writer goes into it and blanks its
  // "purchase_data" and "signature" one by one, leaving "id" readable.
  std::shared_ptr<Receipt> plain;
};
}  // namespace util_test

KX_RECORD(util_test::Receipt) {
  // Sets the type tag explicitly. The response test expects "s_t":"UtilReceiptProbe" and not the
  // class name Receipt.
  c.Attribute(SerializableDataClassAttribute("UtilReceiptProbe"));
  KX_FIELD("id", id);
  KX_FIELD("purchase_data", purchase_data);
  KX_FIELD("signature", signature);
}
KX_RECORD(util_test::CredentialProbe) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_PROPERTY_ATTR(ActionParameterAttribute("token"), token);
  KX_PROPERTY_ATTR(ActionParameterAttribute("social_token"), social_token);
  KX_PROPERTY_ATTR(ActionParameterAttribute("session_id"), session_id);
  KX_PROPERTY_ATTR(ActionParameterAttribute("display_name"), display_name);
  KX_PROPERTY_ATTR(ActionParameterAttribute("tessaro_receipt"), tessaro_receipt);
  KX_PROPERTY_ATTR(ActionParameterAttribute("plain"), plain);
}

namespace {

TEST(ActionUtil, ActionNameToShort) {
  // The part after the last dot is kept. A name without a dot comes back whole, and an empty one
  // stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"a.b.C", "C"}, {"Name", "Name"}, {"", ""}, {"LnF.ReplayActions.SwitchEpisode", "SwitchEpisode"}};
  for (const auto& [name, shortName] : cases) EXPECT_EQ(ActionUtil::ActionNameToShort(name), shortName) << name;
}

// Each secret starts with "SECRET", so a single search finds a leak of whichever one. session_id
// stays unset to show that null is written as null and not as "<redacted>", and the quotes in
// display_name check that escaping still works.
std::shared_ptr<util_test::CredentialProbe> ProbeWithSecrets() {
  auto probe = std::make_shared<util_test::CredentialProbe>();
  probe->token = "SECRET-token";
  probe->social_token = "SECRET-social";
  probe->display_name = "Ann \"A\"";
  probe->tessaro_receipt = std::make_shared<util_test::Receipt>();
  probe->tessaro_receipt->purchase_data = "SECRET-purchase";
  probe->plain = std::make_shared<util_test::Receipt>();
  probe->plain->id = "order-1";
  probe->plain->purchase_data = "SECRET-data";
  probe->plain->signature = "SECRET-sig";
  return probe;
}

TEST(ActionUtil, FlattenedTextsHideCredentials) {
  // Must come before the flattening calls, which report a failure when no registry has been
  // created.
  SerializableDataLibrary::CreateInsance();
  const std::string expectedAction =
      R"({"s_t":"CredentialProbe","token":"<redacted>","social_token":"<redacted>","session_id":null,)"
      R"("display_name":"Ann \"A\"","tessaro_receipt":"<redacted>",)"
      R"("plain":{"id":"order-1","purchase_data":"<redacted>","signature":"<redacted>"}})";
  EXPECT_EQ(ActionUtil::FlattenAction(std::shared_ptr<const BaseAction>(ProbeWithSecrets())), expectedAction);

  auto item = std::make_shared<ActionItem>();
  item->Action = ProbeWithSecrets();
  item->Time = 5;
  const std::string flatItem = ActionUtil::FlattenAction(std::shared_ptr<const ActionItem>(item));
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. The rest of the line is covered by the search for "SECRET".
  EXPECT_EQ(flatItem.rfind(R"({"s_t":"ActionItem","action":{"s_t":"CredentialProbe","token":"<redacted>")", 0), 0u)
      << flatItem;
  EXPECT_EQ(flatItem.find("SECRET"), std::string::npos) << flatItem;

  auto receipt = std::make_shared<util_test::Receipt>();
  receipt->id = "r";
  receipt->purchase_data = "SECRET-r";
  receipt->signature = "SECRET-s";
  auto response = std::make_shared<ActionResponse>();
  response->Result = receipt;
  const std::string flatResponse = ActionUtil::FlattenResponse(response);
  EXPECT_EQ(flatResponse,
            R"({"s_t":"ActionResponse","error_code":0,"error_message":"",)"
            R"("result":{"s_t":"UtilReceiptProbe","id":"r","purchase_data":"<redacted>","signature":"<redacted>"},)"
            R"("hitchhiker":null,"notification_flags":0})");
}

TEST(ActionUtil, FlattenFailuresAreReportedNotThrown) {
  // The registry is per process and ctest runs each test in its own; run
  // together with the others this case finds one already made.
  if (SerializableDataLibrary::Instance()) GTEST_SKIP() << "a record registry already exists in this process";
  auto probe = std::make_shared<util_test::CredentialProbe>();
  const std::string action = ActionUtil::FlattenAction(std::shared_ptr<const BaseAction>(probe));
  // The text is "Action" followed directly by the qualified C++ type name, with no separator, and
  // then the cause. The wire tag would lack the namespace.
  EXPECT_EQ(action, "Actionutil_test::CredentialProbe failed to flatten: the record registry has not been created");

  auto item = std::make_shared<ActionItem>();
  item->Action = probe;
  // An item reports the type of the action it holds and not its own, so both calls give the same
  // text.
  EXPECT_EQ(ActionUtil::FlattenAction(std::shared_ptr<const ActionItem>(item)), action);

  auto response = std::make_shared<ActionResponse>();
  // The code and the message survive a failed flattening: they appear as ":7:oops" after the type
  // of the result.
  response->ErrorCode = 7;
  response->ErrorMessage = "oops";
  response->Result = probe;
  EXPECT_EQ(ActionUtil::FlattenResponse(response),
            "Responseutil_test::CredentialProbe:7:oops failed to flatten: the record registry has not been created");
}

}  // namespace
