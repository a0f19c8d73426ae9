/*
 * Checks two objects that belong to a sent action: the callback context, which derives success and
 * failure from the error code it is given, and the response, which is built from the queued
 * NetAction before a server has answered. No worker runs here; the objects are constructed by
 * hand.
 */
#include <gtest/gtest.h>

#include "TestActions.h"
#include "clientsdk/worker/NetAction.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/worker/NetActionResponse.h"

using namespace Kestrix::ClientSDK;
using namespace Kestrix::BaseGame;

namespace {

TEST(NetActionCallbackContext, SuccessIsExactlyCodeZero) {
  struct Case {
    int32_t code;
    bool success;
  };
  // The negative code and 0x20002 rule out a check on sign or on a small range: only comparison
  // with zero passes all four.
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{-1, false}, Case{0x20002, false}}) {
    NetActionCallbackContext context(nullptr, nullptr, nullptr, c.code, std::nullopt);
    EXPECT_EQ(context.Success(), c.success) << c.code;
    EXPECT_EQ(context.HasError(), !c.success) << c.code;
    EXPECT_EQ(context.Failure(), !c.success) << c.code;
  }
}

struct CallerContext : NetActionContext {};

TEST(NetActionResponse, CarriesTheQueuedActionAndNoAnswerYet) {
  auto action = std::make_shared<SdkTest::StoryStep>(4);
  auto netAction = std::make_shared<NetAction>(action);
  netAction->HandlerContext = std::make_shared<HandlerContext>("p1", nullptr, 77, nullptr, nullptr);
  netAction->ActionContext = std::make_shared<CallerContext>();
  netAction->Sequence = 12;
  int called = 0;
  netAction->ActionCallback = [&](const NetActionCallbackContext&) { ++called; };

  NetActionResponse response(netAction);
  EXPECT_EQ(response.SendAction, netAction);
  EXPECT_EQ(response.Action, action);
  EXPECT_EQ(response.HandlerContext, netAction->HandlerContext);
  EXPECT_EQ(response.ActionContext, netAction->ActionContext);
  EXPECT_EQ(response.Sequence, 12);
  ASSERT_TRUE(response.ActionCallback);
  // A callable cannot be compared as the pointers above are, so calling it and counting shows that
  // it was carried over.
  response.ActionCallback(NetActionCallbackContext(action, nullptr, nullptr, 0, std::nullopt));
  EXPECT_EQ(called, 1);
  EXPECT_EQ(response.ErrorCode, 0);
  EXPECT_EQ(response.NotificationFlags, 0);
  EXPECT_EQ(response.ServerResponseResult, nullptr);
  EXPECT_EQ(response.ClientException, nullptr);
}

}  // namespace
