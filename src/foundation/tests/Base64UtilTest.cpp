/*
 * Checks that Base64 encoding and decoding undo each other on the RFC vectors and on all 256 byte
 * values, and that decoding throws std::invalid_argument for malformed text.
 */
#include "foundation/base/Base64Util.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Kestrix::BaseGame::Base64Util;

// RFC 4648 section 10.
TEST(Base64Util, MatchesRfc4648Vectors) {
  struct Case { const char* text; const char* base64; };
  const Case cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Base64Util::Encode(c.text), c.base64) << c.text;
    EXPECT_EQ(Base64Util::Decode(c.base64), c.text) << c.base64;
  }
}

TEST(Base64Util, RoundTripsEveryByteValue) {
  std::string bytes;
  // 256 bytes are 85 groups of three and one byte over, so this input also exercises the
  // two-character padding.
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  std::string encoded = Base64Util::Encode(bytes);
  EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(Base64Util::Decode(encoded), bytes);
}

TEST(Base64Util, RefusesInvalidText) {
  // Covers missing, misplaced and surplus padding, a space between valid groups, and the URL-safe
  // characters - and _.
  const char* cases[] = {"Zg", "Zg=", "Zm9v!", "Zm=9", "Z===", "====", "Zm9v Zg==", "Zm9-", "Zm9_"};
  for (const char* c : cases) EXPECT_THROW(Base64Util::Decode(c), std::invalid_argument) << c;
}
