#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/base/DeploymentSettings.h"
#include "foundation/base/DeviceIdObfuscation.h"
#include "foundation/base/Md5Signature.h"
#include "foundation/base/Sha256Signature.h"

using namespace Kestrix::BaseGame;

namespace {
// Parentheses matter in these constants: (16, c) makes sixteen copies of the byte, while braces
// would make a two-character string.
const std::string k0b16(16, '\x0b');
const std::string k0b20(20, '\x0b');
const std::string kAa16(16, '\xaa');
const std::string kAa20(20, '\xaa');
const std::string kDd50(50, '\xdd');
}  // namespace

// RFC 1321 appendix A.5.
TEST(Md5Signature, GenerateMd5MatchesRfc1321) {
  struct Case { const char* input; const char* hex; };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5Signature::GenerateMd5(c.input), c.hex) << c.input;
}

// RFC 2202 section 2, and an empty key.
TEST(Md5Signature, GenerateSignatureWithKeyMatchesRfc2202) {
  struct Case { std::string key, data, hex; };
  const Case cases[] = {
      {k0b16, "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
      {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
      {kAa16, kDd50, "56be34521d144c88dbb8c733f0e8b3f6"},
      {"", "", "74e6f7298a9c2d168935f58c001bad88"},
  };
  // The table lists the key first, but the function takes the data first. HMAC is not symmetric in
  // the two, so swapping them changes the digest.
  for (const Case& c : cases) EXPECT_EQ(Md5Signature::GenerateSignature(c.data, c.key), c.hex) << c.hex;
}

// RFC 4231 section 4, and an empty key.
TEST(Sha256Signature, GenerateSignatureMatchesRfc4231) {
  struct Case { std::string key, data, hex; };
  const Case cases[] = {
      {k0b20, "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {kAa20, kDd50, "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sha256Signature::GenerateSignature(c.data, c.key), c.hex) << c.hex;
    EXPECT_EQ(DeviceIdObfuscation::Generate(c.data, c.key), c.hex) << c.hex;
  }
}

TEST(Md5Signature, ByteArrayToHexIsLowerCaseTwoDigitsPerByte) {
  // The length is given explicitly because the first byte is zero, and a constructor that stops at
  // the terminator would yield an empty string. Bytes below 0x10 must keep their leading zero:
  // 0x0f becomes 0f, not f.
  const std::string bytes("\x00\x0f\xa0\xff\x7e", 5);
  EXPECT_EQ(Md5Signature::ByteArrayToHex(bytes), "000fa0ff7e");
  EXPECT_EQ(Sha256Signature::ByteArrayToHex(bytes), "000fa0ff7e");
  EXPECT_EQ(Md5Signature::ByteArrayToHex(""), "");
}

TEST(Md5Signature, DefaultKeyComesFromTheInstalledSettings) {
  // Cleared first so that the two throws do not depend on what ran earlier in the process.
  DeploymentSettings::ClearCurrent();
  EXPECT_THROW(Md5Signature::GenerateSignature("{}"), std::logic_error);
  EXPECT_THROW(Md5Signature::DEFAULT_HMAC_KEY(), std::logic_error);

  const std::string key = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The third argument is the one that comes back as the default key.
  DeploymentSettings::SetCurrent(DeploymentSettings("abcdefghijklmn", "opqrstuvwxyz01", key));
  EXPECT_EQ(Md5Signature::DEFAULT_HMAC_KEY(), key);
  // openssl dgst -md5 -hmac ABCDEFGHIJKLMNOPQRSTUVWXYZ
  EXPECT_EQ(Md5Signature::GenerateSignature("{\"a\":1}"), "506de3a89ea53297e7330685feb2ceb2");
  // The installed settings are shared state, so they are removed again before other tests run.
  DeploymentSettings::ClearCurrent();
}
