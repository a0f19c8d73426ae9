/*
 * Checks the ways stored resource bytes are scrambled, from the single algorithms up to whole
 * files. XXTEA seals data together with its length, XOR runs a repeating key over a buffer or a
 * seekable stream, and the offset kind puts a prefix before the data whose length depends on a
 * name. Utility::Encrypt and Decrypt choose among these by EncryptType, and the save and read
 * helpers apply the same choice to files. Both directions need the same kind and the same
 * password.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/Digest.h"
#include "engine/io/MemoryStream.h"
#include "resources/ResourceException.h"
#include "resources/paths/Utility.h"
#include "resources/scramble/XORStream.h"
#include "resources/scramble/XXTEAUtils.h"
#include "ResourcesTestSupport.h"

namespace RM = Vantorel::Kelt::ResourceManagement;
using RM::EncryptType;
using RM::Utility;

namespace {

std::string Counting(size_t n) {
  std::string bytes(n, '\0');
  // The step of 7 gives 1, 8, 15 and so on with no repeat within 256 bytes, so bytes read from a
  // wrong position do not match.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  return bytes;
}

std::vector<uint8_t> Key() { return {RM::XORKey::key.begin(), RM::XORKey::key.end()}; }

}  // namespace

TEST(XXTEA, PublishedVector) {
  const std::string plain = "Hello World! \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\xAD\xE5\x9B\xBD\xEF\xBC\x81";
  auto sealed = RM::XXTEAUtils::Encrypt(plain, "1234567890");
  ASSERT_TRUE(sealed);
  // The 31 plain bytes are padded to 32 and a four-byte length is added, so 36 bytes are sealed,
  // which is 48 characters in Base64.
  EXPECT_EQ(engine::crypto::Base64Encode(*sealed), "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6");
  EXPECT_EQ(RM::XXTEAUtils::Decrypt(*sealed, "1234567890"), plain);
}

TEST(XXTEA, LengthRules) {
  struct Case {
    const char* name;
    size_t plainLength;
    size_t sealedLength;
  };
  // The sealed size is the plain size rounded up to a multiple of four, plus four for the length
  // word: 5 becomes 8 + 4 = 12, and so does 8.
  for (const Case& c : std::vector<Case>{{"one byte", 1, 8}, {"five bytes", 5, 12}, {"whole words", 8, 12},
                                         {"long", 1000, 1004}}) {
    SCOPED_TRACE(c.name);
    std::string plain = Counting(c.plainLength);
    auto sealed = RM::XXTEAUtils::Encrypt(plain, "");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), c.sealedLength);
    EXPECT_EQ(RM::XXTEAUtils::Decrypt(*sealed, ""), plain);
  }
  EXPECT_FALSE(RM::XXTEAUtils::Encrypt("", "k"));
  // Sealed data consists of whole four-byte words, so 11 and 3 bytes are refused.
  EXPECT_FALSE(RM::XXTEAUtils::Decrypt(Counting(11), ""));
  EXPECT_FALSE(RM::XXTEAUtils::Decrypt(Counting(3), ""));
  // A wrong key leaves the length word out of range.
  auto sealed = RM::XXTEAUtils::Encrypt(Counting(40), "right");
  EXPECT_FALSE(RM::XXTEAUtils::Decrypt(*sealed, "wrong"));
  // Only the first 16 key bytes count.
  EXPECT_EQ(RM::XXTEAUtils::Encrypt("abc", "0123456789abcdefIGNORED"), RM::XXTEAUtils::Encrypt("abc", "0123456789abcdef"));
}

TEST(XorScrambling, WholeArraysAndRanges) {
  // XOR over zeros leaves the key itself in the buffer. The key has 13 bytes and repeats, so index
  // 13 holds key[0] and index 29 holds key[3], as 29 = 2 * 13 + 3.
  std::string zeros(30, '\0');
  Utility::XOREncrypt(RM::XORKey::key, zeros);
  EXPECT_EQ(static_cast<uint8_t>(zeros[13]), RM::XORKey::key[0]);
  EXPECT_EQ(static_cast<uint8_t>(zeros[29]), RM::XORKey::key[3]);
  Utility::XORDecrypt(RM::XORKey::key, zeros);
  EXPECT_EQ(zeros, std::string(30, '\0'));

  std::string part(10, '\0');
  // The numbers are offset, count and starting key position; the result is the key position to go
  // on with, (11 + 5) % 13 = 3. Indexes 2 to 6 change, and part[7] is the first byte beyond them.
  EXPECT_EQ(Utility::XORDecrypt(part, 2, 5, 11), 3);  // 11, 12, 0, 1, 2
  EXPECT_EQ(static_cast<uint8_t>(part[2]), RM::XORKey::key[11]);
  EXPECT_EQ(static_cast<uint8_t>(part[4]), RM::XORKey::key[0]);
  EXPECT_EQ(part[7], '\0');
  EXPECT_EQ(Utility::XORDecrypt(part, 0, 0, 6), 6);
  EXPECT_THROW(Utility::XORDecrypt(part, 8, 5, 0), RM::ResourceException);
}

TEST(XorScrambling, StreamFollowsThePosition) {
  const std::string plain = Counting(30);
  std::string stored = plain;
  Utility::XOREncrypt(RM::XORKey::key, stored);
  auto target = std::make_unique<engine::MemoryStream>(stored);
  // The stream takes over the target, so this pointer can be used to look at the stored bytes as
  // long as the stream lives.
  engine::MemoryStream* raw = target.get();
  RM::XORStream stream(Key(), std::move(target));

  uint8_t buffer[64] = {};
  // The key position follows from the stream position, so a read can start here at 20 % 13 = 7
  // without the bytes before it.
  EXPECT_EQ(stream.Seek(20, engine::SeekOrigin::Begin), 20);
  ASSERT_EQ(stream.Read(buffer, 0, 10), 10);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 10), plain.substr(20, 10));

  stream.Seek(-5, engine::SeekOrigin::End);
  ASSERT_EQ(stream.Read(buffer, 3, 50), 5);  // short read at the end
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 3, 5), plain.substr(25));
  EXPECT_EQ(stream.keyPosition(), 30 % 13);

  stream.SetPosition(14);
  EXPECT_EQ(stream.keyPosition(), 1);
  // This goes back from 14 to 13, where the key starts again. Reading three bytes then ends at 16,
  // and the failed seek below must leave the position there.
  stream.Seek(-1, engine::SeekOrigin::Current);
  ASSERT_EQ(stream.Read(buffer, 0, 3), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), plain.substr(13, 3));

  try {
    stream.Seek(4, static_cast<engine::SeekOrigin>(7));
    FAIL() << "no error";
  } catch (const RM::ResourceException& e) {
    EXPECT_STREQ(e.what(), "Unknown SeekOrigin : 7");
  }
  EXPECT_EQ(stream.Position(), 16);

  // Writing scrambles a copy: the caller's bytes stay plain.
  std::string out = "plain text";
  stream.SetPosition(0);
  stream.Write(reinterpret_cast<const uint8_t*>(out.data()), 0, static_cast<int>(out.size()));
  EXPECT_EQ(out, "plain text");
  std::string expected = out;
  Utility::XOREncrypt(RM::XORKey::key, expected);
  EXPECT_EQ(raw->bytes().substr(0, out.size()), expected);

  stream.Close();
  EXPECT_TRUE(raw->closed());
}

TEST(OffsetScrambling, PrefixByName) {
  const auto& table = Utility::CharactorOffset;
  struct Case {
    const char* name;
    int expected;
  };
  // Only the first letter counts, in either case: Z is index 25 and m is index 12.
  for (const Case& c : std::vector<Case>{{"", 0}, {"a", table[0]}, {"abc", table[0]}, {"Zed", table[25]},
                                         {"mapbundle", table[12]}}) {
    EXPECT_EQ(Utility::GetOffsetString0(c.name), c.expected) << c.name;
  }
  for (const char* name : {"1st", "_a", "\xC3\xA9t\xC3\xA9", " a"}) {
    EXPECT_THROW(Utility::GetOffsetString0(name), RM::ResourceException) << name;
  }

  const std::string plain = Counting(100);
  std::string sealed = Utility::OFFSETEncrypt("story", plain);
  EXPECT_EQ(sealed.size(), plain.size() + static_cast<size_t>(table['s' - 'a']));
  EXPECT_EQ(sealed.substr(sealed.size() - plain.size()), plain);
  EXPECT_EQ(Utility::OFFSETDecrypt("story", sealed), plain);
  // Three bytes are fewer than the prefix for s. The next line passes exactly the prefix, which is
  // valid and leaves an empty payload.
  EXPECT_THROW(Utility::OFFSETDecrypt("story", std::string(3, 'x')), RM::ResourceException);
  EXPECT_EQ(Utility::OFFSETDecrypt("s", std::string(static_cast<size_t>(table['s' - 'a']), 'x')), "");

  // An empty password hands the same bytes back, not a copy.
  std::string data = Counting(64);
  // 64 bytes are more than common string implementations keep inline, so a move preserves the heap
  // address compared here.
  const char* where = data.data();
  std::string back = Utility::OFFSETDecrypt("", std::move(data));
  EXPECT_EQ(back.data(), where);
  std::string forth = Utility::OFFSETEncrypt("", std::move(back));
  EXPECT_EQ(forth.data(), where);
  EXPECT_EQ(forth, Counting(64));
}

TEST(Protection, KindsBothWays) {
  const std::string plain = Counting(50);
  for (EncryptType type : {EncryptType::None, EncryptType::XXTEA, EncryptType::XOR, EncryptType::OFFSET}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto stored = Utility::Encrypt(type, plain, "password");
    ASSERT_TRUE(stored);
    EXPECT_EQ(Utility::Decrypt(type, *stored, "password"), plain);
  }
  // XOR uses its built-in key, so an empty password still changes the bytes.
  EXPECT_NE(*Utility::Encrypt(EncryptType::XOR, plain, ""), plain);
  // Unknown kinds give no value, neither throwing nor passing the bytes through.
  EXPECT_FALSE(Utility::Encrypt(static_cast<EncryptType>(4), plain, ""));
  EXPECT_FALSE(Utility::Decrypt(static_cast<EncryptType>(-1), plain, ""));
  // Raw resources are read with the empty password: XXTEA under the all-zero key.
  EXPECT_EQ(Utility::Encrypt(EncryptType::XXTEA, plain, ""), RM::XXTEAUtils::Encrypt(plain, std::string(16, '\0')));
}

TEST(Protection, WholeFiles) {
  ResourcesTest::DataFolderFixture folders;
  const std::string text = "{\"Version\":3} \xE4\xBD\xA0";
  for (EncryptType type : {EncryptType::None, EncryptType::XXTEA, EncryptType::XOR, EncryptType::OFFSET}) {
    auto path = folders.persistent() / ("text" + std::to_string(static_cast<int>(type)));
    Utility::SaveText(path, text, type);
    EXPECT_EQ(Utility::ReadText(path, type), text);
    if (type == EncryptType::None) EXPECT_EQ(folders.Read(path), text);
    if (type == EncryptType::XOR) EXPECT_NE(folders.Read(path), text);
  }
  auto bundle = folders.persistent() / "bundle";
  Utility::SaveBytes(bundle, "payload", EncryptType::OFFSET, "bundle");
  // The name picks the prefix by its first letter, so the file holds the seven payload bytes plus
  // that length.
  EXPECT_EQ(folders.Read(bundle).size(), 7 + static_cast<size_t>(Utility::GetOffsetString0("bundle")));
  EXPECT_EQ(Utility::ReadBytes(bundle, EncryptType::OFFSET, "bundle"), "payload");
  EXPECT_THROW(Utility::ReadBytes(folders.persistent() / "missing", EncryptType::None, ""), RM::ResourceException);
}
