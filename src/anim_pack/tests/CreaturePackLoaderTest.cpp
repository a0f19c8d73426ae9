/*
 * Packs are built in memory with PackWriter, some of them damaged on purpose, and fed to
 * CreaturePackLoader, whose decoded slots, clip map and mesh regions are compared with values
 * worked out by hand. A pack is a flat array of slots: base data in 0 to 4, then for a clip its
 * name and four slots per sample (time, points, texture coordinates, colours). Several expected
 * numbers are slot positions, so they move if that layout does. Split clips are joined to a loader
 * shared with a CreaturePackPlayer, and the Tuple helper is checked on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "anim_pack/loader/CreaturePackLoader.h"
#include "anim_pack/loader/Tuple.h"
#include "anim_pack/player/CreaturePackPlayer.h"
#include "anim_pack/tests/PackWriter.h"
#include "engine/device/DeviceInfo.h"
#include "engine/tests/TestSupport.h"

namespace {

using namespace animpack_test;
using CreaturePackModule::CreaturePackLoader;
using CreaturePackModule::CreaturePackLoadException;
using engine::msgpack::PackValue;

// Building and parsing happen in one call, so an exception from the constructor comes out of here,
// which the EXPECT_THROW checks rely on.
CreaturePackLoader Load(const PackWriter& w, bool multi = false) {
  auto bytes = w.Build();
  return CreaturePackLoader(bytes, multi);
}

// Copies the floats out of the slot, so the result outlives the loader; the decode helper below
// passes a temporary one and depends on this.
std::vector<float> DecodedPoints(const CreaturePackLoader& l, int slot) {
  auto f = (*l.fileData)[static_cast<size_t>(slot)].Floats();
  return {f.begin(), f.end()};
}

// The first sample of the first clip sits at slot 6 (slot 5 holds the clip's name).
constexpr int kFirstPoints = 7;

TEST(CreaturePackLoaderTest, ReadsTheMeshAndAnUncompressedClip) {
  PackWriter w;
  w.clips = {{"walk", {{F(0), MovedPoints(w, 1)}, {F(2), MovedPoints(w, 2)}}}};
  auto l = Load(w);
  EXPECT_EQ(l.indices, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(l.points, w.points);
  EXPECT_EQ(l.uvs, w.uvs);
  EXPECT_EQ(l.getAnimationNum(), 1);
  EXPECT_EQ(l.hasDeformCompress(), "");
  EXPECT_EQ(l.GetFirstAnimClipName(), "walk");
  EXPECT_EQ(DecodedPoints(l, kFirstPoints), (std::vector<float>{1, 1, 2, 1, 1, 2}));
  const auto& clip = **l.animClipMap.Find("walk");
  EXPECT_EQ(clip.startTime, 0);
  EXPECT_EQ(clip.endTime, 2);
  EXPECT_EQ(clip.timeSamplesMap.size(), 3u);  // 1 is a filler
  // Only frames 0 and 2 have slots of their own, so the filler between them carries -1 instead of
  // a slot number.
  EXPECT_EQ(clip.timeSamplesMap.at(1).dataIdx, -1);
  EXPECT_EQ(l.getNumIndices(), 3);
  // Counts coordinates, not points: three points with x and y give 6.
  EXPECT_EQ(l.getNumPoints(), 6);
}

TEST(CreaturePackLoaderTest, CompressedEncodings) {
  // Base point 0 is (0, 0), deform range x -1..1, y -2..2.
  PackWriter w;
  w.points = {0, 0};
  w.uvs = {0, 0};
  w.indices = {0, 0, 0};
  auto decode = [&](const std::string& tag, Slot points) {
    PackWriter c = w;
    c.tag = tag;
    c.clips = {{"a", {{F(0), points}}}};
    return DecodedPoints(Load(c), kFirstPoints);
  };
  // comp2: q = 0 gives base + min; q = 255 gives scale * 255 + min + base in floats.
  auto lo = decode("deform_comp2", Bin({0, 0}));
  EXPECT_EQ(lo, (std::vector<float>{-1, -2}));
  auto hi = decode("deform_comp2", Bin({255, 255}));
  // The range is 2 wide, so one step of q is 2/255 and q = 255 lands near 1. The volatile float
  // keeps the scale from being folded into the later sum at compile time; the exact comparisons
  // need the same float steps as the decoder.
  volatile float scaleX = (1.0f / 255.0f) * 2.0f;
  volatile float scaleY = (1.0f / 255.0f) * 4.0f;
  EXPECT_EQ(hi[0], scaleX * 255.0f + -1.0f + 0.0f);
  EXPECT_EQ(hi[1], scaleY * 255.0f + -2.0f + 0.0f);
  EXPECT_NEAR(hi[0], 1.0f, 1e-6);
  // comp1_1: bytes 0x34 0x12 are q = 4660 (low byte first); an odd last byte is ignored.
  auto c11 = decode("deform_comp1_1", Bin({0x34, 0x12, 0x00, 0x00, 0x99}));
  volatile float s16 = (1.0f / 65535.0f) * 2.0f;
  // 4660 * 2 / 65535 is about 0.142, and adding the minimum of -1 gives about -0.858.
  EXPECT_EQ(c11[0], s16 * 4660.0f + -1.0f);
  EXPECT_EQ(c11[1], -2.0f);
  // comp1: signed integers over 65535 steps.
  auto c1 = decode("deform_comp1", Ints({65535, -65535}));
  EXPECT_NEAR(c1[0], 1.0f, 1e-6);
  // -65535 steps of 4/65535 make -4, and the minimum of -2 brings that to -6: a signed value may
  // leave the deform range and is not clamped to it.
  EXPECT_NEAR(c1[1], -6.0f, 1e-5);
}

TEST(CreaturePackLoaderTest, ValueKindsAreStrict) {
  PackWriter base;
  base.clips = {{"a", {{F(0), MovedPoints(base, 0)}}}};
  // A double in a time or points slot reads as its float rounding.
  PackWriter d = base;
  d.clips[0].samples[0] = {D(1.9), [](Packer& p) {
                             p.pack_array(6);
                             for (int i = 0; i < 6; ++i) PackF64(p, 0.1);
                           }};
  auto l = Load(d);
  EXPECT_EQ(DecodedPoints(l, kFirstPoints)[0], 0.1f);
  // 1.9 is cut to frame 1, not rounded to 2.
  EXPECT_EQ((*l.animClipMap.Find("a"))->startTime, 1);

  // The values themselves are plausible, so that the kind decides. For example, 5 and 10 are the
  // right offsets for one sample (the name slot plus four, end exclusive), yet as floats they are
  // refused.
  struct Case {
    const char* name;
    std::function<void(PackWriter&)> damage;
  } cases[] = {
      {"integer time", [](PackWriter& w) { w.clips[0].samples[0].time = I(1); }},
      {"integer points", [](PackWriter& w) { w.clips[0].samples[0].points = Ints({0, 0, 1, 0, 0, 1}); }},
      {"float in the offset pairs", [](PackWriter& w) { w.pairsOverride = Floats({5, 10}); }},
      {"float in the indices", [](PackWriter& w) { w.indicesOverride = Floats({0, 1, 2}); }},
      {"nil time", [](PackWriter& w) { w.clips[0].samples[0].time = Nil(); }},
  };
  for (const auto& c : cases) {
    PackWriter w = base;
    c.damage(w);
    EXPECT_THROW(Load(w), CreaturePackLoadException) << c.name;
  }
}

TEST(CreaturePackLoaderTest, FramesAreTruncatedAndTheLaterSampleOfAFrameWins) {
  PackWriter w;
  // 1.2 and 1.7 both become frame 1. Samples start at slot 6 and take four slots, so the third
  // starts at 6 + 2 * 4 = 14.
  w.clips = {{"a",
              {{F(0.0f), MovedPoints(w, 0)},
               {F(1.2f), MovedPoints(w, 1)},
               {F(1.7f), MovedPoints(w, 2)},
               {F(2.2f), MovedPoints(w, 3)}}}};
  auto l = Load(w);
  const auto& clip = **l.animClipMap.Find("a");
  EXPECT_EQ(clip.startTime, 0);
  EXPECT_EQ(clip.endTime, 2);
  // The sample at 1.7 (slots 14..17) replaced the one at 1.2.
  EXPECT_EQ(clip.timeSamplesMap.at(1).dataIdx, 14);
}

// Frames without a sample get fillers naming the samples on either side. sampleTime rounds the
// time to pick a frame, then takes the fraction from the unrounded time: 2.5 rounds to 2, which
// lies between 0 and 4, and 2.5 / 4 = 0.625. A time that rounds to a real sample returns it twice
// with fraction 0, as 4.4 does.
TEST(CreaturePackLoaderTest, GapsAreFilledAndSamplingRoundsHalvesToEven) {
  PackWriter w;
  w.clips = {{"a", {{F(0), MovedPoints(w, 0)}, {F(4), MovedPoints(w, 1)}, {F(10), MovedPoints(w, 2)}}}};
  auto l = Load(w);
  const auto& clip = **l.animClipMap.Find("a");
  for (int f = 1; f <= 3; ++f) EXPECT_EQ(clip.timeSamplesMap.at(f).beginTime, 0);
  for (int f = 5; f <= 9; ++f) EXPECT_EQ(clip.timeSamplesMap.at(f).endTime, 10);
  // Times past the end and NaN fall back to sample 0 with fraction 0. Of the halves, 0.5 goes to
  // the even 0 and meets a real sample, while 1.5 goes up to 2 and gives 1.5 / 4 = 0.375.
  struct Case {
    float t;
    int first, second;
    float fraction;
  } cases[] = {
      {2.0f, 0, 4, 0.5f}, {4.4f, 4, 4, 0.0f}, {11.0f, 0, 0, 0.0f}, {0.5f, 0, 0, 0.0f},
      {1.5f, 0, 4, 0.375f}, {2.5f, 0, 4, 0.625f}, {-0.5f, 0, 0, 0.0f}, {NAN, 0, 0, 0.0f},
  };
  for (const auto& c : cases) {
    auto s = clip.sampleTime(c.t);
    EXPECT_EQ(s.firstSampleIdx, c.first) << c.t;
    EXPECT_EQ(s.secondSampleIdx, c.second) << c.t;
    EXPECT_FLOAT_EQ(s.sampleFraction, c.fraction) << c.t;
  }
  // Looping jumps to the opposite end and drops the excess, so 11 gives 0 and not 1; without
  // looping the time is clamped.
  EXPECT_EQ(clip.correctTime(-1, true), 10.0f);
  EXPECT_EQ(clip.correctTime(11, true), 0.0f);
  EXPECT_EQ(clip.correctTime(-1, false), 0.0f);
  EXPECT_EQ(clip.correctTime(11, false), 10.0f);
  EXPECT_EQ(clip.correctTime(3.5f, false), 3.5f);
}

// Twelve bytes are six 16-bit values, the x and y of three points. The first byte, k * 10 + s,
// differs in all 30 samples, so a result stored in the wrong slot shows up in the comparison.
PackWriter SixClips() {
  PackWriter w;
  w.tag = "deform_comp1_1";
  for (int k = 0; k < 6; ++k) {
    std::vector<SampleSlots> samples;
    for (int s = 0; s < 5; ++s)
      samples.push_back({F(static_cast<float>(s * 2)),
                         Bin({static_cast<uint8_t>(k * 10 + s), 0x80, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})});
    w.clips.push_back({"clip" + std::to_string(k), samples});
  }
  return w;
}

TEST(CreaturePackLoaderTest, ThreadedDecodeEqualsTheSingleThreadedOne) {
  engine::test::TempDir dir;
  // The file fixes the processor count at 4, so the expected worker count does not depend on the
  // machine running the test. The temporary stream closes at the end of its statement, so the file
  // is complete before it is loaded.
  auto settings = dir.path() / "device.json";
  std::ofstream(settings) << R"({"processor_count": 4})";
  ASSERT_TRUE(engine::DeviceInfo::Load(settings));
  auto bytes = SixClips().Build();
  CreaturePackLoader one(bytes, false);
  CreaturePackLoader many(bytes, true);
  // Done before the checks, because a failing ASSERT returns from the test and would leave four
  // processors set for later ones.
  engine::DeviceInfo::Reset();
  EXPECT_EQ(many.workersStarted, 4);
  ASSERT_EQ(one.fileData->size(), many.fileData->size());
  for (size_t i = 0; i < one.fileData->size(); ++i) {
    const auto& a = (*one.fileData)[i];
    const auto& b = (*many.fileData)[i];
    ASSERT_EQ(a.kind(), b.kind()) << i;
    if (a.kind() == PackValue::Kind::FloatArray) {
      auto fa = a.Floats();
      auto fb = b.Floats();
      EXPECT_TRUE(std::equal(fa.begin(), fa.end(), fb.begin(), fb.end())) << i;
    }
  }
}

TEST(CreaturePackLoaderTest, ConnectedRegionsInOrderOfFirstAppearance) {
  PackWriter w;
  // Fourteen floats make seven points, so 6 is the highest index allowed.
  w.points = std::vector<float>(14, 0);
  w.uvs = w.points;
  // Points 4..6 appear first; 0..3 are two triangles joined by point 2.
  w.indices = {4, 5, 6, 0, 1, 2, 2, 3, 1};
  auto l = Load(w);
  ASSERT_EQ(l.meshRegionsList.size(), 2u);
  // A region is stored as its lowest and highest point. Its place in the list comes from where its
  // first triangle stands among the indices, not from its point numbers.
  EXPECT_EQ(l.meshRegionsList[0], (CreaturePackModule::Pair<uint32_t, uint32_t>(4, 6)));
  EXPECT_EQ(l.meshRegionsList[1], (CreaturePackModule::Pair<uint32_t, uint32_t>(0, 3)));
  PackWriter none;
  none.indices = {};
  EXPECT_TRUE(Load(none).meshRegionsList.empty());
}

TEST(CreaturePackLoaderTest, AHeaderWithoutAnimationsGivesNoClips) {
  PackWriter w;
  auto l = Load(w);
  EXPECT_EQ(l.getAnimationNum(), 0);
  EXPECT_TRUE(l.animClipMap.empty());
  EXPECT_EQ(l.GetFirstAnimClipName(), "");
}

TEST(CreaturePackLoaderTest, DamagedPacksAreRefused) {
  // Five base slots, one name and two samples of four fill slots 0 to 13, so the valid pair is 5
  // and 14, end exclusive. Of the overrides below, 6 points at a time instead of a name, 40 lies
  // past the end and 2 is a base slot.
  PackWriter base;
  base.clips = {{"a", {{F(0), MovedPoints(base, 0)}, {F(1), MovedPoints(base, 0)}}}};
  struct Case {
    const char* name;
    std::function<void(PackWriter&)> damage;
  } cases[] = {
      {"a triangle index past the points", [](PackWriter& w) { w.indices = {0, 1, 3}; }},
      {"a negative triangle index", [](PackWriter& w) { w.indices = {0, 1, -1}; }},
      {"a triangle count not a multiple of 3", [](PackWriter& w) { w.indices = {0, 1}; }},
      {"points of a sample not numbering 2N", [](PackWriter& w) { w.clips[0].samples[1].points = Floats({1, 2}); }},
      {"texture coordinates not floats", [](PackWriter& w) { w.clips[0].samples[0].uvs = Ints({0, 0, 0, 0, 0, 0}); }},
      {"colours not integers", [](PackWriter& w) {
         // Twelve is the right count for three points with four values each, so only the kind is
         // wrong.
         w.clips[0].samples[0].colors = Floats(std::vector<float>(12, 1));
       }},
      {"a colour slot that is no array", [](PackWriter& w) { w.clips[0].samples[0].colors = I(3); }},
      {"a clip name that is not a string", [](PackWriter& w) { w.pairsOverride = Ints({6, 14}); }},
      {"a clip running past the pack", [](PackWriter& w) { w.pairsOverride = Ints({5, 40}); }},
      {"a clip inside the base slots", [](PackWriter& w) { w.pairsOverride = Ints({2, 5}); }},
      {"pairs too short", [](PackWriter& w) { w.pairsOverride = Ints({5}); }},
      {"a NaN time", [](PackWriter& w) { w.clips[0].samples[0].time = F(NAN); }},
      {"a time beyond 32 bits", [](PackWriter& w) { w.clips[0].samples[0].time = F(3e9f); }},
      {"a clip spanning 2^21 frames", [](PackWriter& w) { w.clips[0].samples[1].time = F(2097152.0f); }},
      {"base points that are not pairs", [](PackWriter& w) { w.pointsOverride = Floats({0, 0, 1}); }},
      {"a compressed pack without its deform range", [](PackWriter& w) {
         w.tag = "deform_comp2";
         w.clips[0].samples = {};
         // Without samples the clip is its name alone, so the pair ends right after slot 5.
         w.pairsOverride = Ints({5, 6});
       }},
  };
  for (const auto& c : cases) {
    PackWriter w = base;
    c.damage(w);
    EXPECT_THROW(Load(w), CreaturePackLoadException) << c.name;
  }
  // Two clips claiming the same slots would have two workers write one slot.
  PackWriter twice = base;
  twice.clips.push_back({"b", {}});
  twice.pairsOverride = Ints({5, 14, 5, 14});
  EXPECT_THROW(Load(twice, true), CreaturePackLoadException);
  // 0x05 is a complete MessagePack value, the integer 5, so the refusal is about the type of the
  // outermost value and not about broken encoding.
  std::vector<uint8_t> notArray{0x05};
  EXPECT_THROW(CreaturePackLoader(notArray, false), CreaturePackLoadException);
  std::vector<uint8_t> cut = base.Build();
  cut.resize(cut.size() - 3);
  EXPECT_THROW(CreaturePackLoader(cut, false), CreaturePackLoadException);
}

// A split clip is an array of its own: kind, name, a pair of integers, nil, then four slots per
// sample. Samples therefore start at slot 4, the first points are in slot 5, and three samples
// give 4 + 3 * 4 = 16 slots.
std::vector<uint8_t> SplitClip(int kind, const std::string& name, std::vector<SampleSlots> samples) {
  msgpack::sbuffer buf;
  Packer p(buf);
  p.pack_array(static_cast<uint32_t>(4 + samples.size() * 4));
  p.pack_int(kind);
  p.pack(name);
  Ints({100, 200})(p);
  p.pack_nil();
  for (auto& s : samples)
    for (auto* slot : {&s.time, &s.points, &s.uvs, &s.colors}) (*slot)(p);
  return Bytes(buf);
}

TEST(CreaturePackLoaderTest, SplitClipsJoinAndLeaveTheLoader) {
  PackWriter w;
  w.clips = {{"idle", {{F(0), MovedPoints(w, 0)}}}};
  auto l = Load(w);
  // The player shares this loader, but keeps run times of its own, which is why the player is
  // passed along when a clip is added or removed.
  auto sp = std::make_shared<CreaturePackLoader>(l);
  CreaturePackModule::CreaturePackPlayer player(sp);
  engine::test::LogCapture log;
  auto bytes = SplitClip(0, "wave", {{F(3), MovedPoints(w, 1)}, {F(5), MovedPoints(w, 2)}, {F(6), MovedPoints(w, 3)}});
  sp->addSplitAnimClip(bytes, &player);
  // This reference leads into the loader's map, so do not read it after the removal below.
  const auto& clip = **sp->animClipMap.Find("wave");
  // The range comes from the samples, not from slot 2.
  EXPECT_EQ(clip.startTime, 3);
  EXPECT_EQ(clip.endTime, 6);
  EXPECT_EQ(player.runTimeMap.at("wave"), 3.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Adding Pack Split Animation: wave"));
  auto decoded = (*clip.fileData)[5].Floats();
  EXPECT_EQ(std::vector<float>(decoded.begin(), decoded.end()), (std::vector<float>{1, 1, 2, 1, 1, 2}));

  // One float would not fit a mesh of six coordinates, but a clip of kind 1 is entered in the map
  // without samples, so it raises no error.
  auto other = SplitClip(1, "uvclip", {{F(0), Floats({1})}});
  sp->addSplitAnimClip(other, &player);
  EXPECT_TRUE((*sp->animClipMap.Find("uvclip"))->timeSamplesMap.empty());

  EXPECT_TRUE(sp->removeSplitAnimClip("wave", {}, &player));
  EXPECT_FALSE(sp->animClipMap.Contains("wave"));
  EXPECT_FALSE(player.runTimeMap.count("wave"));
  EXPECT_FALSE(sp->removeSplitAnimClip("wave", {}, &player));

  auto bad = SplitClip(0, "bad", {{F(0), Floats({1, 2})}});
  EXPECT_THROW(sp->addSplitAnimClip(bad, &player), CreaturePackLoadException);
  // A refused clip must not leave a half-added entry behind.
  EXPECT_FALSE(sp->animClipMap.Contains("bad"));
}

TEST(CreaturePackLoaderTest, TupleTextHashAndEquality) {
  CreaturePackUtils::Tuple<int, int> t(3, 7);
  EXPECT_EQ(t.ToString(), "Tuple(3, 7)");
  // 8993 + 69 + 7 = 9069.
  EXPECT_EQ(t.GetHashCode(), 8993 + 23 * 3 + 7);
  // Wrapping 32-bit arithmetic.
  CreaturePackUtils::Tuple<int, int> big(INT32_MAX, -1);
  // Unsigned sums wrap by definition, where signed overflow is undefined. The total is 2^31 + 8969
  // modulo 2^32, which reads as -2147474679.
  EXPECT_EQ(big.GetHashCode(), static_cast<int32_t>(8993u + 23u * 2147483647u + 0xffffffffu));
  EXPECT_EQ(t, (CreaturePackUtils::Tuple<int, int>(3, 7)));
  EXPECT_FALSE(t == (CreaturePackUtils::Tuple<int, int>(3, 8)));
  int sum = 0;
  t.Unpack([&](int a, int b) { sum = a * 10 + b; });
  EXPECT_EQ(sum, 37);
}

}  // namespace
