/*
 * Holds GLibcRandR to the C library's rand_r, draw by draw, in both the returned value and the
 * 32-bit state. The comparing tests start both generators from the same low 32 bits, so each Next
 * call has to be paired with exactly one rand_r call. The bounded overloads are compared with a
 * remainder of that same draw, while clock seeding, Reset and Rescue are checked through the state
 * and the draws that follow.
 */
#include "foundation/base/GLibcRandR.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

using Kestrix::BaseGame::GLibcRandR;

namespace {

// The unsigned conversions reduce modulo 2^32, so -1 gives 4294967295 and 0x100000001 gives 1.
unsigned Low32(std::int64_t v) { return static_cast<unsigned>(static_cast<std::uint64_t>(v)); }

// Goes through SetSeed because the constructor takes a seed of 0 as a request for the clock,
// whereas SetSeed(0) really sets state 0.
GLibcRandR Seeded(std::int64_t seed) {
  GLibcRandR random(1);
  random.SetSeed(seed);
  return random;
}

std::vector<std::int64_t> Seeds() {
  std::vector<std::int64_t> seeds = {0, 1, -1, 12345, INT_MAX, INT_MIN, 0x80000000LL, 0xffffffffLL,
                                     0x100000000LL, 0x100000001LL, -0x100000001LL, INT64_MAX, INT64_MIN,
                                     1234567890123456789LL, -987654321987654321LL};
  std::mt19937_64 gen(20240601);
  for (int i = 0; i < 500; ++i) seeds.push_back(static_cast<std::int64_t>(gen()));
  return seeds;
}

}  // namespace

TEST(GLibcRandR, ExamplesOfSeedOne) {
  GLibcRandR random(1);
  EXPECT_EQ(random.Next(), 476707713);
  EXPECT_EQ(random.GetState(), 662824084);
  EXPECT_EQ(random.Next(), 1186278907);
  EXPECT_EQ(random.Next(), 505671508);
  EXPECT_EQ(random.Next(), 2137716191);

  random.SetSeed(1);
  // The first draw from seed 1 is 476707713. Its remainder by 6 is 3, and by the width 5 it is
  // also 3, which gives 5 + 3 = 8 for the range below.
  EXPECT_EQ(random.Next(6), 3);
  random.SetSeed(1);
  EXPECT_EQ(random.Next(5, 10), 8);
  random.SetSeed(12345);
  EXPECT_EQ(random.Next(), 1036784229);
}

// The C library's rand_r is the oracle: one rand_r call is one Next().
TEST(GLibcRandR, MatchesCLibraryRandROverManySeeds) {
  for (std::int64_t seed : Seeds()) {
    GLibcRandR random = Seeded(seed);
    unsigned state = Low32(seed);
    ASSERT_EQ(random.GetState(), static_cast<std::int64_t>(state)) << "seed " << seed;
    for (int i = 0; i < 200; ++i) {
      // rand_r advances the state in place, so the checks below compare the hidden state after the
      // draw as well as its result.
      int expected = rand_r(&state);
      ASSERT_EQ(random.Next(), expected) << "seed " << seed << " draw " << i;
      ASSERT_EQ(random.GetState(), static_cast<std::int64_t>(state)) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(GLibcRandR, ConstructorAndSetSeedKeepLowBits) {
  struct Case { std::int64_t seed; std::int64_t state; };
  // INT64_MIN has 32 zero low bits but is not itself zero, so it gives state 0 and not a clock
  // seed.
  const Case cases[] = {
      {4294967297LL, 1}, {-1, 4294967295LL}, {INT64_MIN, 0}, {-4294967296LL + 7, 7}, {0x1234567890LL, 0x34567890LL}};
  for (const Case& c : cases) {
    GLibcRandR constructed(c.seed);
    EXPECT_EQ(constructed.GetState(), c.state) << c.seed;
    GLibcRandR reference = Seeded(c.state);
    EXPECT_EQ(constructed.Next(), reference.Next()) << c.seed;
  }
}

TEST(GLibcRandR, SeedZeroTakesLocalMillisecondsSinceYearOne) {
  auto localMs = [] {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() +
           tm.tm_gmtoff * 1000 + 62135596800000LL;
  };
  // The clock is read before and after the construction, so the seed must fall between the two
  // readings. The offset tm_gmtoff is in seconds and is scaled to milliseconds before it is added.
  std::int64_t before = localMs();
  GLibcRandR random(0);
  std::int64_t after = localMs();
  std::int64_t state = random.GetState();
  // Low 32 bits only; the window is a few milliseconds, far from a wrap.
  EXPECT_GE(state, static_cast<std::int64_t>(Low32(before)));
  EXPECT_LE(state, static_cast<std::int64_t>(Low32(after)));
}

TEST(GLibcRandR, ResetRestartsAndRescueContinues) {
  for (int draws : {0, 1, 7, 250}) {
    GLibcRandR random(987654321);
    for (int i = 0; i < draws; ++i) random.Next();
    std::int64_t state = random.GetState();
    EXPECT_GE(state, 0);
    EXPECT_LE(state, 4294967295LL);

    // The seed 42 has no influence once Rescue has replaced the state. Reset, by contrast, goes
    // back to the seed of construction however many draws were made.
    GLibcRandR rescued(42);
    rescued.Rescue(state);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(rescued.Next(), random.Next()) << draws;

    random.Reset();
    GLibcRandR fresh(987654321);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(random.Next(), fresh.Next()) << draws;
  }
  GLibcRandR high(1);
  high.Rescue(0x100000000LL + 5);
  EXPECT_EQ(high.GetState(), 5);
}

TEST(GLibcRandR, NextMaxIsTheTruncatedRemainder) {
  const int maxima[] = {0, 1, 2, 6, 1000, INT_MAX, -1, -6, INT_MIN + 1, INT_MIN};
  for (int max : maxima) {
    GLibcRandR random(777);
    unsigned state = 777;
    for (int i = 0; i < 500; ++i) {
      long long r = rand_r(&state);
      int value = random.Next(max);
      if (max == 0) {
        ASSERT_EQ(value, r);
        continue;
      }
      // A negative maximum acts by its absolute value, so -6 behaves as 6. Widening before the
      // negation matters for INT_MIN, whose absolute value 2^31 does not fit an int; being above
      // every draw, it leaves r unchanged.
      long long bound = max > 0 ? max : -static_cast<long long>(max);
      ASSERT_GE(value, 0) << max;
      ASSERT_LT(value, bound) << max;
      ASSERT_EQ(value, r % bound) << max;
    }
  }
}

TEST(GLibcRandR, NextMinMaxStaysInRangeWithWrappedWidths) {
  struct Case {
    int min, max;
    std::function<long long(long long r)> expected;
  };
  // The width max - min is taken modulo 2^32 as an int, and its absolute value is the divisor. For
  // -2..INT_MAX the width 2^31 + 1 wraps to -(2^31 - 1), so the divisor is INT_MAX; for
  // INT_MIN..INT_MAX it is 1, and the result is always min.
  const Case cases[] = {
      {5, 10, [](long long r) { return 5 + r % 5; }},
      {-5, 5, [](long long r) { return -5 + r % 10; }},
      {0, INT_MAX, [](long long r) { return r % INT_MAX; }},
      {INT_MIN, 0, [](long long r) { return INT_MIN + r; }},
      // Widths above INT_MAX wrap negative: 2^32 - 1 wraps to -1, 2^31 to INT_MIN,
      // 2^31 + 1 to -(2^31 - 1).
      {INT_MIN, INT_MAX, [](long long) { return INT_MIN; }},
      {-1, INT_MAX, [](long long r) { return -1 + r; }},
      {-2, INT_MAX, [](long long r) { return -2 + r % INT_MAX; }},
      {INT_MIN, 1, [](long long r) { return INT_MIN + r % INT_MAX; }},
      {INT_MAX - 1, INT_MAX, [](long long) { return INT_MAX - 1; }},
  };
  for (const Case& c : cases) {
    GLibcRandR random(31337);
    unsigned state = 31337;
    for (int i = 0; i < 500; ++i) {
      int value = random.Next(c.min, c.max);
      ASSERT_GE(value, c.min) << c.min << ".." << c.max;
      ASSERT_LT(value, c.max) << c.min << ".." << c.max;
      // rand_r is called even for cases whose expected value ignores the draw, which keeps both
      // states in step.
      ASSERT_EQ(value, c.expected(rand_r(&state))) << c.min << ".." << c.max;
    }
  }
}

TEST(GLibcRandR, NextMinMaxRefusesAnEmptyRangeWithoutDrawing) {
  struct Case { int min, max; const char* message; };
  const Case cases[] = {
      {5, 5, "parameter max: 5 must bigger than min: 5"},
      {5, 4, "parameter max: 4 must bigger than min: 5"},
      {INT_MAX, INT_MIN, "parameter max: -2147483648 must bigger than min: 2147483647"},
  };
  for (const Case& c : cases) {
    GLibcRandR random(1);
    random.Next();
    std::int64_t state = random.GetState();
    try {
      random.Next(c.min, c.max);
      ADD_FAILURE() << "no error for " << c.min << ".." << c.max;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // A refused range must not use up a draw, or the sequence after a caught error would differ
    // from one without it.
    EXPECT_EQ(random.GetState(), state);
  }
}
