/*
 * Checks the text FlattenException makes from nested exceptions: one block per level, numbered
 * from 0 at the outermost. The helpers throw real chains and return them as exception_ptr, and
 * each case goes through both overloads, which must agree. A null pointer has a fixed text of its
 * own.
 */
#include "foundation/base/ExceptionUtil.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>

using Kestrix::BaseGame::ExceptionUtil;

namespace {

std::exception_ptr Chain(int depth) {
  try {
    try {
      try {
        throw std::runtime_error("inner");
      } catch (...) {
        // A bare throw passes the current exception on unchanged. Chain(2) therefore wraps "inner"
        // in "middle" here, then skips "outer" below because 2 < 3.
        if (depth < 2) throw;
        std::throw_with_nested(std::logic_error("middle"));
      }
    } catch (...) {
      if (depth < 3) throw;
      std::throw_with_nested(std::runtime_error("outer"));
    }
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

std::exception_ptr NonStandardInner() {
  try {
    try {
      throw 42;
    } catch (...) {
      std::throw_with_nested(std::runtime_error("wrapper"));
    }
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

TEST(ExceptionUtil, OneBlockPerLevelOutermostFirst) {
  struct Case { const char* name; std::exception_ptr exception; std::string text; };
  const Case cases[] = {
      {"single", Chain(1), "L:0Message:inner\nStackTrace:\n"},
      {"one inner", Chain(2), "L:0Message:middle\nStackTrace:\nL:1Message:inner\nStackTrace:\n"},
      {"two inner", Chain(3),
       "L:0Message:outer\nStackTrace:\nL:1Message:middle\nStackTrace:\nL:2Message:inner\nStackTrace:\n"},
      {"inner of no standard type", NonStandardInner(),
       "L:0Message:wrapper\nStackTrace:\nL:1Message:Unknown exception\nStackTrace:\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExceptionUtil::FlattenException(c.exception), c.text) << c.name;
    try {
      // The outermost exception of each case derives from std::exception, even the one wrapped
      // around an int, so the handler below catches it.
      std::rethrow_exception(c.exception);
    } catch (const std::exception& e) {
      EXPECT_EQ(ExceptionUtil::FlattenException(e), c.text) << c.name;
    }
  }
}

TEST(ExceptionUtil, NullException) {
  EXPECT_EQ(ExceptionUtil::FlattenException(std::exception_ptr{}), "Exception is Null");
}
