/*
 * Checks a Blowfish cipher and a package format against answers worked out apart from the code
 * under test. Cipher results are compared with fixed vectors and with OpenSSL, and KeyText and
 * Block turn the same raw bytes into the key text and block that the tested class takes. Expected
 * packages are built by hand as a four-byte little-endian index length, the JSON index and the
 * joined payloads. The failure tests require that a refused pack or parse throws and leaves the
 * older package, or the contents already parsed, as they were.
 */
#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "engine/tests/TestSupport.h"
#include "engine/text/Utf.h"
#include "resources/ResourceException.h"
#include "resources/package/FilePackage.h"
#include "resources/scramble/BlowFish.h"

namespace RM = Vantorel::Kelt::ResourceManagement;

namespace {

// A key text whose characters are the given bytes (each below 256).
std::string KeyText(const std::vector<uint8_t>& bytes) {
  // A byte from 0x80 up becomes a two-byte character: 0xE9 is appended as C3 A9, so the text can
  // be longer than the key it stands for.
  std::string text;
  for (uint8_t b : bytes) engine::text::AppendUtf8(text, b);
  return text;
}

std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Eight bytes as the cipher's block: the first four (big-endian) the left half in the low bits.
uint64_t Block(const std::vector<uint8_t>& b) {
  // The bytes are widened before the shift, as 0x80 or more shifted by 24 would overflow int. The
  // bytes 01 23 45 67 89 AB CD EF give left 0x01234567 and right 0x89ABCDEF, so the block is
  // 0x89ABCDEF01234567.
  uint32_t left = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  uint32_t right = (uint32_t(b[4]) << 24) | (uint32_t(b[5]) << 16) | (uint32_t(b[6]) << 8) | b[7];
  return (uint64_t(right) << 32) | left;
}

// OpenSSL's Blowfish on the same key bytes and halves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
uint64_t OpenSslEncrypt(const std::vector<uint8_t>& key, uint64_t block) {
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()), key.data());
  // BF_encrypt takes the left half first and works in place on native integers, so no byte
  // swapping is needed: the low 32 bits go into halves[0] and come back from there.
  BF_LONG halves[2] = {static_cast<BF_LONG>(block & 0xFFFFFFFFu), static_cast<BF_LONG>(block >> 32)};
  BF_encrypt(halves, &schedule);
  return (uint64_t(halves[1]) << 32) | halves[0];
}
#pragma GCC diagnostic pop

std::string Int32Le(int32_t v) {
  std::string out(4, '\0');
  // Shifting the value as unsigned keeps negative lengths well defined: -1 gives FF FF FF FF, and
  // 258 gives 02 01 00 00.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return out;
}

std::string Package(const std::string& index, const std::string& payload) {
  // The length counts the index bytes alone, neither itself nor the payload, so the payload starts
  // at 4 + index.size().
  return Int32Le(static_cast<int32_t>(index.size())) + index + payload;
}

}  // namespace

TEST(BlowFish, PublishedVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  for (const Case& c : std::vector<Case>{{"0000000000000000", "0000000000000000", "4EF997456198DD78"},
                                         {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
                                         {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
                                         {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
                                         {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
                                         {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"}}) {
    SCOPED_TRACE(c.key);
    const auto key = Hex(c.key);
    const uint64_t plain = Block(Hex(c.plain)), cipher = Block(Hex(c.cipher));
    // OpenSSL confirms the row and the helpers first, so a later mismatch points to RM::BlowFish
    // and not to a mistyped vector.
    ASSERT_EQ(OpenSslEncrypt(key, plain), cipher) << "the vector itself";
    RM::BlowFish fish(KeyText(key));
    uint64_t block = plain;
    fish.Encrypt(block);
    EXPECT_EQ(block, cipher);
    fish.Decrypt(block);
    EXPECT_EQ(block, plain);
  }
}

TEST(BlowFish, AgreesWithOpenSslOnKeysOfEveryLength) {
  std::mt19937_64 random(7);
  // Up to 80 characters: past 72 the schedule reads no more of the key.
  for (size_t length = 1; length <= 80; ++length) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> key(length);
    for (auto& b : key) b = static_cast<uint8_t>(random());
    RM::BlowFish fish(KeyText(key));
    for (int i = 0; i < 4; ++i) {
      const uint64_t plain = random();
      uint64_t block = plain;
      fish.Encrypt(block);
      EXPECT_EQ(block, OpenSslEncrypt(key, plain));
      fish.Decrypt(block);
      EXPECT_EQ(block, plain);
    }
  }
}

TEST(BlowFish, KeyTextCharactersGiveOneByteEach) {
  // "é" is two bytes of UTF-8 but one key character, the byte 0xE9.
  uint64_t block = 0x0123456789ABCDEFull;
  RM::BlowFish("caf\xC3\xA9").Encrypt(block);
  EXPECT_EQ(block, OpenSslEncrypt({'c', 'a', 'f', 0xE9}, 0x0123456789ABCDEFull));
  // Keys that repeat to the same 72 bytes are the same key.
  uint64_t a = 42, b = 42;
  // The text ab repeated 36 times and abab repeated 18 times fill the 72 bytes alike.
  RM::BlowFish("ab").Encrypt(a);
  RM::BlowFish("abab").Encrypt(b);
  EXPECT_EQ(a, b);
  EXPECT_THROW(RM::BlowFish(""), std::invalid_argument);
}

TEST(FilePackage, PacksAndParsesFilesInIndexOrder) {
  engine::test::TempDir temp;
  ASSERT_TRUE(engine::File::WriteAllAtomic(temp.path() / "one", "abc"));
  // The explicit length keeps the leading NUL; built from the bare literal, the string would be
  // empty.
  ASSERT_TRUE(engine::File::WriteAllAtomic(temp.path() / "two", std::string("\0\1\2\3\4", 5)));
  const auto out = temp.path() / "out.pack";
  ASSERT_TRUE(engine::File::WriteAllAtomic(out, "an older package, replaced"));
  // The names are given against alphabetical order, so sorting them would show in the bytes and in
  // GetAllFiles.
  RM::FilePackage::Pack(Kestrix::BaseGame::OrderedMap<std::string, std::filesystem::path>{
                            {"z/first.txt", temp.path() / "one"}, {"a/second.bin", temp.path() / "two"}},
                        out);

  std::string bytes;
  ASSERT_TRUE(engine::File::ReadAll(out, bytes));
  // The index is compared byte for byte, so its key order and lack of spaces are part of the
  // format. It is 62 bytes long, which makes the package 4 + 62 + 8 = 74 bytes.
  const std::string index = R"([{"res":"z/first.txt","len":3},{"res":"a/second.bin","len":5}])";
  EXPECT_EQ(bytes, Package(index, std::string("abc\0\1\2\3\4", 8)));
  EXPECT_EQ(bytes.size(), 4 + index.size() + 8);

  RM::FilePackage package;
  package.Parse(bytes);
  EXPECT_EQ(package.GetAllFiles(), (std::vector<std::string>{"z/first.txt", "a/second.bin"}));
  std::string file;
  ASSERT_TRUE(package.ReadFile("z/first.txt", file));
  EXPECT_EQ(file, "abc");
  ASSERT_TRUE(package.ReadFile("a/second.bin", file));
  EXPECT_EQ(file, std::string("\0\1\2\3\4", 5));
  // The string still holds the last file's bytes here; a failed read must clear them so that they
  // are not taken for the missing file.
  EXPECT_FALSE(package.ReadFile("missing", file));
  EXPECT_TRUE(file.empty());
}

TEST(FilePackage, PacksFromAListFile) {
  engine::test::TempDir temp;
  ASSERT_TRUE(engine::File::WriteAllAtomic(temp.path() / "b.txt", "bee"));
  ASSERT_TRUE(engine::File::WriteAllAtomic(temp.path() / "a.txt", "a"));
  const auto list = temp.path() / "list.json";
  ASSERT_TRUE(engine::File::WriteAllAtomic(
      list, R"({"b": ")" + (temp.path() / "b.txt").string() + R"(", "a": ")" + (temp.path() / "a.txt").string() + "\"}"));
  RM::FilePackage::Pack(list, temp.path() / "out.pack");
  std::string bytes;
  ASSERT_TRUE(engine::File::ReadAll(temp.path() / "out.pack", bytes));
  EXPECT_EQ(bytes, Package(R"([{"res":"b","len":3},{"res":"a","len":1}])", "beea"));

  // Three lists are refused: one with a number for a path, one that is an array, and one that does
  // not exist. None may leave an output file behind.
  ASSERT_TRUE(engine::File::WriteAllAtomic(list, R"({"b": 3})"));
  EXPECT_THROW(RM::FilePackage::Pack(list, temp.path() / "x.pack"), RM::ResourceException);
  ASSERT_TRUE(engine::File::WriteAllAtomic(list, R"(["b"])"));
  EXPECT_THROW(RM::FilePackage::Pack(list, temp.path() / "x.pack"), RM::ResourceException);
  EXPECT_THROW(RM::FilePackage::Pack(temp.path() / "no-list.json", temp.path() / "x.pack"), RM::ResourceException);
  EXPECT_FALSE(engine::File::Exists(temp.path() / "x.pack"));
}

TEST(FilePackage, AMissingFileLeavesTheOldPackage) {
  engine::test::TempDir temp;
  ASSERT_TRUE(engine::File::WriteAllAtomic(temp.path() / "one", "abc"));
  const auto out = temp.path() / "out.pack";
  ASSERT_TRUE(engine::File::WriteAllAtomic(out, "kept"));
  // The first source is readable and the second is not, so the failure can come after packing has
  // begun, and the target must still be unchanged.
  EXPECT_THROW(RM::FilePackage::Pack(Kestrix::BaseGame::OrderedMap<std::string, std::filesystem::path>{
                                         {"one", temp.path() / "one"}, {"gone", temp.path() / "gone"}},
                                     out),
               RM::ResourceException);
  std::string bytes;
  ASSERT_TRUE(engine::File::ReadAll(out, bytes));
  EXPECT_EQ(bytes, "kept");
}

TEST(FilePackage, ParseRules) {
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::pair<std::string, std::string>> files;
  };
  // With lengths 2, 1 and 3 over 112333, x first gets 11, y gets 2, then x gets 333 but keeps its
  // place ahead of y. A length beyond the data is cut to what is left: 9 bytes asked of abc give
  // abc, and an entry that starts at the end is still listed, with no bytes.
  for (const Case& c : std::vector<Case>{
           {"a repeated name keeps the later bytes",
            Package(R"([{"res":"x","len":2},{"res":"y","len":1},{"res":"x","len":3}])", "11" "2" "333"),
            {{"x", "333"}, {"y", "2"}}},
           {"data ending early gives fewer bytes", Package(R"([{"res":"x","len":2},{"res":"y","len":9}])", "11abc"),
            {{"x", "11"}, {"y", "abc"}}},
           {"entries past the end are empty", Package(R"([{"res":"x","len":4},{"res":"y","len":1}])", "1"),
            {{"x", "1"}, {"y", ""}}},
           {"an empty index", Package("[]", "ignored"), {}},
           {"names are UTF-8", Package("[{\"res\":\"\xC3\xA9t\xC3\xA9\",\"len\":1}]", "e"), {{"\xC3\xA9t\xC3\xA9", "e"}}},
       }) {
    SCOPED_TRACE(c.name);
    RM::FilePackage package;
    package.Parse(c.data);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : c.files) {
      names.push_back(name);
      std::string read;
      EXPECT_TRUE(package.ReadFile(name, read)) << name;
      EXPECT_EQ(read, bytes) << name;
    }
    EXPECT_EQ(package.GetAllFiles(), names);
  }
}

// One package goes through all the cases, so contents that survived one refusal must survive the
// next as well. Parse may not replace what it holds until the whole index has been accepted.
TEST(FilePackage, RefusesADamagedIndexAndKeepsWhatItHad) {
  struct Case {
    const char* name;
    std::string data;
  };
  RM::FilePackage package;
  package.Parse(Package(R"([{"res":"kept","len":1}])", "k"));
  // The length 4294967296 is 2^32 and would become 0 if it were narrowed before the range check.
  // The index length of 100 is followed by just two bytes, so it has to be compared with the data
  // that is there.
  for (const Case& c : std::vector<Case>{
           {"shorter than the length", std::string("\3\0", 2)},
           {"a negative index length", Int32Le(-1) + "[]"},
           {"an index longer than the data", Int32Le(100) + "[]"},
           {"an index that is not JSON", Package("[{", "")},
           {"an index that is not an array", Package(R"({"res":"x","len":1})", "x")},
           {"an entry without a length", Package(R"([{"res":"x"}])", "x")},
           {"an entry without a name", Package(R"([{"len":1}])", "x")},
           {"a negative length", Package(R"([{"res":"x","len":-1}])", "x")},
           {"a length past 32 bits", Package(R"([{"res":"x","len":4294967296}])", "x")},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(package.Parse(c.data), RM::ResourceException);
    EXPECT_EQ(package.GetAllFiles(), std::vector<std::string>{"kept"});
  }
}
