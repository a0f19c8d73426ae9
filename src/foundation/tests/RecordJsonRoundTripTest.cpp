/*
 * Builds random record trees, writes them as JSON text and checks what comes back. A seeded
 * Generator fills a record, the library writes and reads it, and the Same overloads walk both
 * trees side by side. The first test takes each of 300 seeds through two readers, a second write
 * and the auto form. The second test writes the same seeds in three forms and compares digests of
 * the texts with a kept file, so its result also depends on the order in which Generator draws its
 * numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "RecordTestModel.h"
#include "engine/crypto/Digest.h"

using namespace Kestrix::BaseGame;

namespace {

// All values come from the single rng_, so a seed's record depends on the exact sequence of draws.
// A new draw, even at the end of Everything, shifts the values after it, because nested records
// use the same stream, and the kept digests then change too.
class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  // The depth bounds the recursion through Any, which calls back with depth - 1. Everything(3) can
  // therefore nest records of depth 3, 2, 1 and 0, and at 0 both Any and Small give null. A field
  // filled here also needs its entry in SameEverything, or the comparison passes over it.
  std::shared_ptr<rt::Everything> Everything(int depth) {
    auto e = std::make_shared<rt::Everything>();
    e->i = Int32();
    e->l = Int64();
    e->by = static_cast<uint8_t>(Below(256));
    e->b = Below(2);
    e->f = Float();
    e->d = Double();
    e->s = Text();
    e->channel = Channel(true);
    e->channelInt = Channel(false);
    e->access = static_cast<rt::Access>(Int32());
    e->accessText = Access();
    e->small = Small(depth);
    e->any = Any(depth);
    e->ai = List([&] { return Int32(); });
    e->al = List([&] { return Int64(); });
    e->aby = List([&] { return static_cast<uint8_t>(Below(256)); });
    e->ab = List([&] { return Below(2) == 1; });
    e->af = List([&] { return Float(); });
    e->ad = List([&] { return Double(); });
    e->as = List([&] { return Text(); });
    e->achannel = List([&] { return Channel(true); });
    e->achannelInt = List([&] { return Channel(false); });
    e->aaccess = List([&] { return static_cast<rt::Access>(Int32()); });
    e->aaccessText = List([&] { return Access(); });
    e->asmall = List([&] { return Small(depth); });
    e->aany = List([&] { return Any(depth); });
    e->hi = Map([&] { return Int32(); });
    e->hl = Map([&] { return Int64(); });
    e->hby = Map([&] { return static_cast<uint8_t>(Below(256)); });
    e->hb = Map([&] { return Below(2) == 1; });
    e->hf = Map([&] { return Float(); });
    e->hd = Map([&] { return Double(); });
    e->hs = Map([&] { return Text(); });
    e->hchannel = Map([&] { return Channel(true); });
    e->hchannelInt = Map([&] { return Channel(false); });
    e->haccess = Map([&] { return static_cast<rt::Access>(Int32()); });
    e->haccessText = Map([&] { return Access(); });
    e->hsmall = Map([&] { return Small(depth); });
    e->hany = Map([&] { return Any(depth); });
    // One time in four byId stays without a value; otherwise it gets 0 to 3 entries, so absent,
    // empty and filled maps all occur.
    if (Below(4)) {
      e->byId.emplace();
      for (uint32_t n = Below(4); n > 0; --n) e->byId->Add(Int32(), Text());
    }
    return e;
  }

 private:
  // Gives 0 to n - 1 inclusive. n must be at least 1, since 0 - 1 wraps to the largest uint32_t
  // and would open the whole range.
  uint32_t Below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }
  // Mixes small values, the two limits and raw 32-bit draws at odds of 1:1:2, because uniform
  // draws alone would hardly ever hit the limits.
  int32_t Int32() {
    switch (Below(4)) {
      case 0: return static_cast<int32_t>(Below(10));
      case 1: return Below(2) ? INT32_MIN : INT32_MAX;
      default: return static_cast<int32_t>(rng_());
    }
  }
  int64_t Int64() {
    if (Below(4) == 0) return Below(2) ? INT64_MIN : INT64_MAX;
    // Two draws form the high and low halves. The widening cast comes before the shift because
    // shifting a 32-bit value by 32 is undefined.
    return static_cast<int64_t>((static_cast<uint64_t>(rng_()) << 32) | rng_());
  }
  // Finite values only: the format writes NaN and the infinities as strings.
  float Float() {
    switch (Below(5)) {
      case 0: return static_cast<float>(Below(1000));
      // Multiples 0 to 99 of the smallest subnormal, so zero and values far below the normal range
      // are covered.
      case 1: return std::numeric_limits<float>::denorm_min() * static_cast<float>(Below(100));
      case 2: return std::numeric_limits<float>::max() / static_cast<float>(1 + Below(10));
      default: return std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng_);
    }
  }
  double Double() {
    switch (Below(4)) {
      // Eighths are exact in binary, such as 5 / 8 = 0.625, and have short decimal texts.
      case 0: return static_cast<double>(Below(1000)) / 8;
      case 1: return std::numeric_limits<double>::min() * Below(3);
      // The bounds stay at 1e300 because the distribution needs their difference to be finite,
      // which it would not be between the two double limits. Half of the draws are scaled by
      // 1e-290, down to at most about 1e10 in size.
      default: return std::uniform_real_distribution<double>(-1e300, 1e300)(rng_) * (Below(2) ? 1e-290 : 1);
    }
  }
  std::string Key() {
    // Any text but the empty one, which maps refuse when read.
    std::string k = std::move(*Text(false));
    return k.empty() ? "k" : k;
  }
  Nullable<std::string> Text(bool mayBeNone = true) {
    if (mayBeNone && Below(5) == 0) return std::nullopt;
    // Each multi-byte character is one piece, so joining pieces in any order keeps the text valid
    // UTF-8. The others include quotes, backslashes, control characters and braces, which a writer
    // must escape or a reader must not take for structure.
    static const char* const pieces[] = {"a", "Z", " ", "\"", "\\", "\n", "\t", "\x01", "\x1f", "/",
                                         "\xC3\xA9", "\xE2\x80\xA8", "\xC2\x85", "\xF0\x9F\x98\x80", "{", "}"};
    std::string s;
    for (uint32_t n = Below(8); n > 0; --n) s += pieces[Below(sizeof pieces / sizeof *pieces)];
    return s;
  }
  // Names round-trip for any value; integers only for defined ones.
  rt::Channel Channel(bool byName) {
    if (byName && Below(4) == 0) return static_cast<rt::Channel>(Int32());
    // The count passed to Below must match the length of this array.
    static const int32_t defined[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    return static_cast<rt::Channel>(defined[Below(9)]);
  }
  // Texts of flag values: combinations of members or, for other bits, digits.
  rt::Access Access() { return static_cast<rt::Access>(Below(3) ? Below(8) : static_cast<uint32_t>(Int32())); }
  // Builds a chain through next that has at most depth records, each link ending it early one time
  // in three. A derived record can sit at any link, so class names are also needed in the middle
  // of a chain.
  std::shared_ptr<rt::Small> Small(int depth) {
    if (depth <= 0 || Below(3) == 0) return nullptr;
    std::shared_ptr<rt::Small> s;
    if (Below(2)) {
      auto d = std::make_shared<rt::SmallDerived>();
      d->tag = Text();
      s = d;
    } else {
      s = std::make_shared<rt::Small>();
    }
    s->n = Int32();
    s->next = Small(depth - 1);
    return s;
  }
  // Null comes up more often than the first test suggests, since Small may return null as well:
  // 1/3 + 1/3 * 1/3 = 4/9 while depth is above 0.
  std::shared_ptr<SerializableDataBase> Any(int depth) {
    if (depth <= 0 || Below(3) == 0) return nullptr;
    if (Below(2)) return Everything(depth - 1);
    auto s = Small(depth);
    return s;
  }
  // The element type is whatever make returns, so lambdas returning Nullable or shared_ptr give
  // lists with null elements. The list itself is absent one time in four, otherwise 0 to 3 long.
  template <class Fn>
  auto List(Fn make) -> Nullable<std::vector<decltype(make())>> {
    if (Below(4) == 0) return std::nullopt;
    std::vector<decltype(make())> v;
    for (uint32_t n = Below(4); n > 0; --n) v.push_back(make());
    return v;
  }
  template <class Fn>
  auto Map(Fn make) -> Nullable<OrderedMap<std::string, decltype(make())>> {
    if (Below(4) == 0) return std::nullopt;
    OrderedMap<std::string, decltype(make())> m;
    for (uint32_t n = Below(4); n > 0; --n) m.Add(Key(), make());
    return m;
  }

  std::mt19937 rng_;
};

// Deep equality over the model's records, independent of the serializer.
bool Same(const std::shared_ptr<SerializableDataBase>& a, const std::shared_ptr<SerializableDataBase>& b);

// Fallback for numbers, enums and nullable strings. Lists, maps and record pointers have the more
// specialised overloads below, which overload resolution prefers.
template <class T>
bool Same(const T& a, const T& b) {
  return a == b;
}
inline bool Same(float a, float b) { return a == b; }
// Casting to the base pointer selects the non-template overload declared above, which wins over
// this template for equal argument types; without it the call would recurse forever.
template <class R>
bool Same(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b) {
  return Same(std::static_pointer_cast<SerializableDataBase>(a), std::static_pointer_cast<SerializableDataBase>(b));
}
template <class X>
bool Same(const Nullable<std::vector<X>>& a, const Nullable<std::vector<X>>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->size() != b->size()) return false;
  for (size_t i = 0; i < a->size(); ++i)
    if (!Same((*a)[i], (*b)[i])) return false;
  return true;
}
// Entries are compared in iteration order, so equal keys in a different order count as a
// difference. The size check must come first, as the loop tests only ia against its end.
template <class K, class X>
bool Same(const Nullable<OrderedMap<K, X>>& a, const Nullable<OrderedMap<K, X>>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->size() != b->size()) return false;
  for (auto ia = a->begin(), ib = b->begin(); ia != a->end(); ++ia, ++ib)
    if (ia->first != ib->first || !Same(ia->second, ib->second)) return false;
  return true;
}

// Returns at the first member that differs. The macro picks the Same overload by each member's
// type, so nested records are compared by content and not by pointer.
bool SameEverything(const rt::Everything& a, const rt::Everything& b) {
#define RT_SAME(m) \
  if (!Same(a.m, b.m)) return false;
  RT_SAME(i) RT_SAME(l) RT_SAME(by) RT_SAME(b) RT_SAME(f) RT_SAME(d) RT_SAME(s) RT_SAME(channel)
  RT_SAME(channelInt) RT_SAME(access) RT_SAME(accessText) RT_SAME(small) RT_SAME(any)
  RT_SAME(ai) RT_SAME(al) RT_SAME(aby) RT_SAME(ab) RT_SAME(af) RT_SAME(ad) RT_SAME(as) RT_SAME(achannel)
  RT_SAME(achannelInt) RT_SAME(aaccess) RT_SAME(aaccessText) RT_SAME(asmall) RT_SAME(aany)
  RT_SAME(hi) RT_SAME(hl) RT_SAME(hby) RT_SAME(hb) RT_SAME(hf) RT_SAME(hd) RT_SAME(hs) RT_SAME(hchannel)
  RT_SAME(hchannelInt) RT_SAME(haccess) RT_SAME(haccessText) RT_SAME(hsmall) RT_SAME(hany) RT_SAME(byId)
#undef RT_SAME
  return true;
}

bool Same(const std::shared_ptr<SerializableDataBase>& a, const std::shared_ptr<SerializableDataBase>& b) {
  if (!a || !b) return !a && !b;
  const SerializableDataBase& ra = *a;
  const SerializableDataBase& rb = *b;
  // The exact classes must match, so a SmallDerived read back as a plain Small fails here. It also
  // guarantees that the casts of b below succeed whenever the same cast of a does.
  if (typeid(ra) != typeid(rb)) return false;
  if (auto* e = dynamic_cast<const rt::Everything*>(a.get())) return SameEverything(*e, *dynamic_cast<const rt::Everything*>(b.get()));
  auto* sa = dynamic_cast<const rt::Small*>(a.get());
  auto* sb = dynamic_cast<const rt::Small*>(b.get());
  // A class that is neither Everything nor Small counts as different, so a new record class in the
  // model needs its own branch.
  if (!sa || sa->n != sb->n || !Same(sa->next, sb->next)) return false;
  auto* da = dynamic_cast<const rt::SmallDerived*>(a.get());
  return !da || da->tag == dynamic_cast<const rt::SmallDerived*>(b.get())->tag;
}

// The ASSERT checks guard later dereferences and end the whole test at the first bad seed, while
// the EXPECT checks let the remaining seeds run.
TEST(RecordJsonRoundTrip, GeneratedRecordsReadBackEqual) {
  SerializableDataLibrary lib(rt::ModelDeclarations(), false);
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Generator gen(seed);
    auto record = gen.Everything(3);
    Nullable<std::string> text;
    ASSERT_TRUE(lib.SerializeToJsonString(record, text)) << seed;
    auto back = lib.SerializeFromJsonString<rt::Everything>(text);
    ASSERT_NE(back, nullptr) << seed;
    EXPECT_TRUE(SameEverything(*record, *back)) << "seed " << seed << ": " << *text;
    // Read on the fast path, as the token reader reads it.
    EXPECT_TRUE(SerializableDataLibrary::LastTextReadWasFast()) << seed;
    {
      SerializableDataLibrary::TokenReaderScope tokens;
      auto slow = lib.SerializeFromJsonString<rt::Everything>(text);
      ASSERT_NE(slow, nullptr) << seed;
      EXPECT_TRUE(SameEverything(*slow, *back)) << seed;
    }
    // Written again, the text is the same.
    Nullable<std::string> again;
    ASSERT_TRUE(lib.SerializeToJsonString(back, again));
    EXPECT_EQ(again, text) << seed;

    Nullable<std::string> autoText;
    // The auto text carries the class name, which lets the read below ask only for the base type.
    // Same then confirms that the concrete class came back.
    ASSERT_TRUE(lib.SerializeToJsonStringAuto(record, autoText));
    std::shared_ptr<SerializableDataBase> viaObject;
    lib.SerializeFromJsonString(autoText, SerializableDataLibrary::BaseDataType, viaObject);
    EXPECT_TRUE(Same(std::static_pointer_cast<SerializableDataBase>(record), viaObject)) << seed;
  }
}

// The generated records written in the plain, auto and indented forms give
// the texts kept beside the tests (by their MD5, one line per seed), so any
// change of a written byte shows.
TEST(RecordJsonRoundTrip, GeneratedRecordsWriteTheKeptTexts) {
  SerializableDataLibrary lib(rt::ModelDeclarations(), false);
  JsonSerializeOptions pretty;
  pretty.prettyOutput = true;
  std::ostringstream digests;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Generator gen(seed);
    auto record = gen.Everything(3);
    Nullable<std::string> plain, named, indented;
    ASSERT_TRUE(lib.SerializeToJsonString(record, plain)) << seed;
    ASSERT_TRUE(lib.SerializeToJsonStringAuto(record, named)) << seed;
    ASSERT_TRUE(lib.SerializeToJsonString(record, indented, &pretty)) << seed;
    digests << seed << ' ' << engine::crypto::Md5Hex(*plain) << ' ' << engine::crypto::Md5Hex(*named) << ' '
            << engine::crypto::Md5Hex(*indented) << '\n';
  }
  const auto kept = std::filesystem::path(LNF_TEST_DATA_DIR) / "written" / "generated_records.md5";
  // Binary mode compares line ends as stored. A missing file leaves expected empty, which also
  // differs from the digests and fails the test.
  std::ifstream in(kept, std::ios::binary);
  std::ostringstream expected;
  expected << in.rdbuf();
  if (digests.str() != expected.str()) {
    // The new digests keep the file name and layout of the kept ones, so the two files can be
    // compared line by line to find the seeds and forms that changed.
    std::ofstream(std::filesystem::path(testing::TempDir()) / "generated_records.md5") << digests.str();
    ADD_FAILURE() << "written texts differ from " << kept << "; the digests written are in " << testing::TempDir();
  }
}

}  // namespace
