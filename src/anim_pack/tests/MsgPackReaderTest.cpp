/*
 * Checks ReadPackValue from both sides: bytes written by the msgpack-cxx packer must decode to the
 * expected kind and value, and damaged bytes must raise PackFormatError. The well-formed tests go
 * through Read, which runs a packing callback into a buffer and decodes the result. The damaged
 * cases skip the packer and pass raw byte vectors, since a packer would not write them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "anim_pack/tests/PackWriter.h"
#include "engine/msgpack/PackValue.h"

namespace {

using engine::msgpack::PackFormatError;
using engine::msgpack::PackValue;
using engine::msgpack::ReadPackValue;
using Kind = PackValue::Kind;
using namespace animpack_test;

// Takes the same std::function type as Slot, so a test can pass a lambda or a PackWriter helper
// such as Ints or F.
PackValue Read(const std::function<void(Packer&)>& write) {
  msgpack::sbuffer buf;
  Packer p(buf);
  write(p);
  auto bytes = Bytes(buf);
  return ReadPackValue(bytes);
}

TEST(MsgPackReaderTest, IntegerWidthsDecideTheKind) {
  struct Case {
    const char* name;
    std::function<void(Packer&)> write;
    Kind kind;
    int64_t value;
  } cases[] = {
      {"positive fixint", [](Packer& p) { p.pack_fix_uint8(7); }, Kind::Int32, 7},
      {"negative fixint", [](Packer& p) { p.pack_fix_int8(-3); }, Kind::Int32, -3},
      {"uint8", [](Packer& p) { p.pack_fix_uint8(200); }, Kind::Int32, 200},
      {"uint16", [](Packer& p) { p.pack_fix_uint16(60000); }, Kind::Int32, 60000},
      {"uint32 above 2^31 wraps", [](Packer& p) { p.pack_fix_uint32(0x80000001u); }, Kind::Int32, -2147483647},
      {"int8", [](Packer& p) { p.pack_fix_int8(-100); }, Kind::Int32, -100},
      {"int16", [](Packer& p) { p.pack_fix_int16(-30000); }, Kind::Int32, -30000},
      {"int32", [](Packer& p) { p.pack_fix_int32(-2000000000); }, Kind::Int32, -2000000000},
      {"uint64 stays 64-bit", [](Packer& p) { p.pack_fix_uint64(5); }, Kind::Int64, 5},
      {"int64 stays 64-bit", [](Packer& p) { p.pack_fix_int64(-5); }, Kind::Int64, -5},
  };
  // The pack_fix_ calls keep the named width however small the number, so 5 written as uint64 must
  // come back as Int64. The wrapping case expects 2147483649 - 4294967296 = -2147483647.
  for (const auto& c : cases) {
    PackValue v = Read(c.write);
    // The kind is asserted first because it decides which accessor the next line may call.
    ASSERT_EQ(v.kind(), c.kind) << c.name;
    EXPECT_EQ(c.kind == Kind::Int32 ? v.AsInt32() : v.AsInt64(), c.value) << c.name;
  }
}

TEST(MsgPackReaderTest, OtherKinds) {
  EXPECT_EQ(Read([](Packer& p) { p.pack_float(1.5f); }).AsFloat(), 1.5f);
  // A double is rounded to the nearest float.
  EXPECT_EQ(Read([](Packer& p) { p.pack_double(0.1); }).AsFloat(), 0.1f);
  // F and D write the float markers by hand; the packer would turn 2.0 into an integer and the
  // float path would go untested.
  EXPECT_EQ(Read(F(2.0f)).kind(), Kind::Float);
  EXPECT_EQ(Read(D(2.0)).kind(), Kind::Float);
  EXPECT_TRUE(Read([](Packer& p) { p.pack_nil(); }).IsNil());
  EXPECT_TRUE(Read([](Packer& p) { p.pack_true(); }).AsBool());
  // 300 characters exceed the 255 a one-byte length can hold, so this reads a string with a
  // two-byte length.
  EXPECT_EQ(Read([](Packer& p) { p.pack(std::string(300, 'x')); }).AsString(), std::string(300, 'x'));
  auto bin = Read([](Packer& p) {
    p.pack_bin(3);
    p.pack_bin_body("\x01\x02\x03", 3);
  });
  EXPECT_EQ(bin.AsBytes(), (std::vector<uint8_t>{1, 2, 3}));
  // Extension types read as nothing, and what follows them is still read.
  auto arr = Read([](Packer& p) {
    // The 4 after the extension shows that exactly its two body bytes were skipped.
    p.pack_array(2);
    p.pack_ext(2, 9);
    p.pack_ext_body("ab", 2);
    p.pack_int(4);
  });
  ASSERT_EQ(arr.kind(), Kind::Array);
  EXPECT_TRUE(arr.AsItems()[0].IsNil());
  EXPECT_EQ(arr.AsItems()[1].AsInt32(), 4);
  auto map = Read([](Packer& p) {
    p.pack_map(1);
    p.pack(std::string("k"));
    p.pack_int(1);
  });
  ASSERT_EQ(map.AsMembers().size(), 1u);
  EXPECT_EQ(map.AsMembers()[0].first, "k");
}

TEST(MsgPackReaderTest, HomogeneousArraysArePackedAndMixedOnesAreNot) {
  // 300 needs a wider encoding than 1 and 2, yet all three are Int32, so the array still packs.
  auto ints = Read(Ints({1, 2, 300}));
  EXPECT_EQ(ints.kind(), Kind::Int32Array);
  EXPECT_TRUE(ints.IsIntList());
  EXPECT_FALSE(ints.IsFloatList());
  auto floats = Read(Floats({1, 2}));
  EXPECT_EQ(floats.kind(), Kind::FloatArray);
  auto mixed = Read([](Packer& p) {
    p.pack_array(3);
    PackF32(p, 1);
    PackF32(p, 2);
    p.pack_int(3);
  });
  ASSERT_EQ(mixed.kind(), Kind::Array);
  EXPECT_FALSE(mixed.IsFloatList());
  EXPECT_EQ(mixed.AsItems()[1].AsFloat(), 2.0f);
  EXPECT_EQ(mixed.AsItems()[2].AsInt32(), 3);
  auto empty = Read(Empty());
  // An empty array has no element to rule out either type, so it must pass as both lists.
  EXPECT_TRUE(empty.IsFloatList());
  EXPECT_TRUE(empty.IsIntList());
}

TEST(MsgPackReaderTest, DamagedBytesAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"cut inside a uint32", {0xce, 0x00, 0x01}},
      {"string longer than the data", {0xd9, 0x10, 'a'}},
      {"array of 2^32-1 elements in five bytes", {0xdd, 0xff, 0xff, 0xff, 0xff}},
      {"map of 65535 pairs", {0xde, 0xff, 0xff, 0x01}},
      {"bin longer than the data", {0xc6, 0x7f, 0xff, 0xff, 0xff, 0x00}},
      {"map key not a string", {0x81, 0x01, 0x02}},
      {"the never-used byte", {0xc1}},
      {"ext longer than the data", {0xc9, 0x00, 0x00, 0x10, 0x00, 0x01}},
  };
  for (const auto& c : cases) EXPECT_THROW(ReadPackValue(c.bytes), PackFormatError) << c.name;
  // A thousand nested one-element arrays around the number 1 are complete, valid MessagePack, so
  // only the nesting depth can cause the refusal.
  std::vector<uint8_t> deep(1000, 0x91);
  deep.push_back(0x01);
  EXPECT_THROW(ReadPackValue(deep), PackFormatError);
}

}  // namespace
