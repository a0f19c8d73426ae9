/*
 * Checks the MD5, HMAC and Base64 functions against published vectors, mostly as tables of inputs
 * and expected text that a loop walks row by row. The hex functions are compared with the vectors
 * directly, and the raw ones are tied to them through ToHex. Bytes and Counting build keys and
 * data that would be awkward to write as literals. The tests share no state, so their order does
 * not matter.
 */
#include "engine/crypto/Digest.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::crypto {
namespace {

// RFC 1321, appendix A.5.
TEST(DigestTest, Md5MatchesRfc1321) {
  // The lengths matter as much as the text. MD5 works on 64-byte blocks and adds at least 9 bytes
  // of padding and length: the 62-character input already spills its padding into a second block
  // (62 + 9 = 71), and the 80-character one fills more than a block by itself.
  struct Case { const char* in; const char* md5; } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.in), c.md5) << c.in;
  // The raw form holds the digest's bytes, not its text: 16 bytes, which ToHex turns into the 32
  // digits of the "abc" row above.
  EXPECT_EQ(Md5Raw("abc").size(), 16u);
  EXPECT_EQ(ToHex(Md5Raw("abc")), "900150983cd24fb0d6963f7d28e17f72");
}

// The parentheses choose the count-and-character constructor; braces would make a two-character
// string instead. Bytes(16, 0x0b) gives sixteen bytes of value 0x0b.
std::string Bytes(int n, unsigned char b) { return std::string(static_cast<size_t>(n), static_cast<char>(b)); }

// Both ends are included: Counting(1, 25) gives the 25 bytes 0x01 to 0x19. If from is above to,
// the result is empty.
std::string Counting(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s.push_back(static_cast<char>(i));
  return s;
}

// RFC 2202, section 2.
TEST(DigestTest, HmacMd5MatchesRfc2202) {
  // HMAC pads a short key with zeros to the 64-byte block but hashes a longer one first, so the
  // 80-byte keys take the other branch. The last row also has data longer than one block.
  struct Case { std::string key, data; const char* mac; } cases[] = {
      {Bytes(16, 0x0b), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
      {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
      {Bytes(16, 0xaa), Bytes(50, 0xdd), "56be34521d144c88dbb8c733f0e8b3f6"},
      {Counting(1, 25), Bytes(50, 0xcd), "697eaf0aca3a3aea3a75164746ffaa79"},
      {Bytes(16, 0x0c), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
      {Bytes(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
      {Bytes(80, 0xaa), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "6f630fad67cda0ee1fb1f562db3aa53e"},
  };
  for (const auto& c : cases) EXPECT_EQ(HmacMd5Hex(c.key, c.data), c.mac) << c.data;
}

// RFC 4231, section 4 (test case 5 checks a truncated output and is left out).
TEST(DigestTest, HmacSha256MatchesRfc4231) {
  // SHA-256 has 64-byte blocks too, so the 131-byte keys are hashed down before use, and the last
  // row's data runs over several blocks.
  struct Case { std::string key, data; const char* mac; } cases[] = {
      {Bytes(20, 0x0b), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Bytes(20, 0xaa), Bytes(50, 0xdd), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {Counting(1, 25), Bytes(50, 0xcd), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {Bytes(131, 0xaa),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
       "to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HmacSha256Hex(c.key, c.data), c.mac) << c.data;
    EXPECT_EQ(ToHex(HmacSha256Raw(c.key, c.data)), c.mac) << c.data;
  }
}

// An empty key is allowed, also one given as a view with no data at all.
TEST(DigestTest, EmptyKeys) {
  // A default string_view has a null data pointer, while "" points at a terminator. Both have
  // length zero and must give the same MAC, since an empty key is simply padded to a block of
  // zeros.
  EXPECT_EQ(HmacMd5Hex(std::string_view(), std::string_view()), "74e6f7298a9c2d168935f58c001bad88");
  EXPECT_EQ(HmacMd5Hex("", ""), "74e6f7298a9c2d168935f58c001bad88");
  EXPECT_EQ(HmacSha256Hex(std::string_view(), ""),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
  EXPECT_EQ(Md5Hex(std::string_view()), "d41d8cd98f00b204e9800998ecf8427e");
}

// RFC 4648, section 10.
TEST(DigestTest, Base64MatchesRfc4648) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    // Three bytes become four characters. One byte left over gives two characters and "==", two
    // give three characters and "=", as "f" and "fo" show.
    EXPECT_EQ(Base64Encode(c.in), c.out);
    EXPECT_EQ(Base64Decode(c.out), std::string(c.in));
  }
  // Each string breaks a rule of strict decoding: a length that is no multiple of four, padding in
  // the wrong place or too much of it, a character outside the alphabet, white space, or more data
  // after the padding.
  for (const char* bad : {"Zm9", "Zm=v", "Z!9v", "Zg=", "====", "Z===", "=Zg=", "Zm9v\n", "Zm 9v", "Zg==Zg=="})
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // The step of 37 leaves a remainder of 1 when divided by 3, so the lengths 0, 37, 74 up to 222
  // pass through all three padding cases. The longer prefixes also carry NUL and bytes above 127.
  for (size_t n = 0; n < all.size(); n += 37) {
    EXPECT_EQ(Base64Decode(Base64Encode(all.substr(0, n))), all.substr(0, n)) << n;
  }
  // The explicit length keeps the final NUL, where a plain literal would end. The bits split into
  // 62, 63, 60 and 0, which are '+', '/', '8' and 'A', so both special characters of the alphabet
  // are covered.
  EXPECT_EQ(Base64Encode(std::string("\xfb\xff\x00", 3)), "+/8A");
}

}  // namespace
}  // namespace engine::crypto
