/*
 * Fixes the text form and the nesting behaviour of the action exceptions. The text is the code in
 * brackets, the qualified type name and the message, followed by the inner exception's type and
 * message when one was passed in. Other tests throw and catch, to show that code, message and type
 * name survive a catch through the base class.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/errors/BaseActionException.h"
#include "foundation/errors/GameActionException.h"

using namespace Kestrix::BaseGame;

namespace {

TEST(BaseActionException, TextFormStartsWithTheCodeInUpperCaseHex) {
  struct Case {
    int32_t code;
    const char* text;
  };
  // 4099 is 0x1003, so the code is printed without leading zeros.
  const Case cases[] = {
      {0x20005, "[0x20005]Kestrix::BaseGame::BaseActionException: Server Response with ErrorCode:1 ErrorMessage:x"},
      {4099, "[0x1003]Kestrix::BaseGame::BaseActionException: Server Response with ErrorCode:1 ErrorMessage:x"},
      {0x2000C, "[0x2000C]Kestrix::BaseGame::BaseActionException: Server Response with ErrorCode:1 ErrorMessage:x"},
      {0, "[0x0]Kestrix::BaseGame::BaseActionException: Server Response with ErrorCode:1 ErrorMessage:x"},
  };
  for (const Case& c : cases) {
    BaseActionException e(c.code, "Server Response with ErrorCode:1 ErrorMessage:x");
    EXPECT_EQ(e.ToString(), c.text);
    EXPECT_EQ(e.Code(), c.code);
  }
  BaseActionException none;
  EXPECT_EQ(none.Code(), 0);
  EXPECT_EQ(none.ToString(),
            "[0x0]Kestrix::BaseGame::BaseActionException: "
            "Exception of type 'Kestrix::BaseGame::BaseActionException' was thrown.");
}

TEST(BaseActionException, InnerExceptionIsTheNestedOne) {
  std::exception_ptr inner = std::make_exception_ptr(std::runtime_error("disk full"));
  GameActionException e(0x10008, "ProcessMessageInternalError", inner);
  EXPECT_EQ(e.ToString(),
            "[0x10008]Kestrix::BaseGame::GameActionException: ProcessMessageInternalError ---> "
            "std::runtime_error: disk full\n   --- End of inner exception stack trace ---");
  try {
    // rethrow_if_nested acts only on types derived from std::nested_exception; for others it
    // returns and FAIL is reached.
    std::rethrow_if_nested(e);
    FAIL() << "no nested exception";
  } catch (const std::runtime_error& nested) {
    EXPECT_STREQ(nested.what(), "disk full");
  }
}

TEST(BaseActionException, NoInnerWhenRaisedWhileHandlingAnother) {
  // Raised inside a handler, the two-argument form must not pick up the
  // exception being handled as its inner one.
  try {
    throw std::logic_error("first");
  } catch (...) {
    // A default-constructed std::nested_exception captures std::current_exception(), here the
    // logic_error, so the null check fails if that capture is kept.
    BaseActionException e(1, "second");
    EXPECT_EQ(e.InnerException(), nullptr);
    EXPECT_EQ(e.ToString(), "[0x1]Kestrix::BaseGame::BaseActionException: second");
  }
}

TEST(BaseActionException, CaughtAsItsBaseWithCodeAndMessage) {
  try {
    throw GameActionException(0x10019, "pre-handle failed");
  } catch (const BaseActionException& e) {
    EXPECT_EQ(e.Code(), 0x10019);
    EXPECT_EQ(e.Message(), "pre-handle failed");
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(e.ToString().rfind("[0x10019]Kestrix::BaseGame::GameActionException: ", 0), 0u);
  }
}

}  // namespace
