/*
 * Compares the greatest common divisor and least common multiple helpers with the standard library
 * for pairs, and with fixed results for lists.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "foundation/util/helpers/MathUtils.h"

namespace {

using Lanternfall::MathUtils;

TEST(MathUtilsTest, PairsAgreeWithTheStandardLibrary) {
  for (int a : {0, 1, 4, 6, 12, 35, 97, 1000})
    for (int b : {0, 1, 4, 6, 9, 21, 1000}) {
      EXPECT_EQ(MathUtils::GetGCD(a, b), std::gcd(a, b)) << a << "," << b;
      EXPECT_EQ(MathUtils::GetLCM(a, b), std::lcm(a, b)) << a << "," << b;
    }
}

TEST(MathUtilsTest, ListsFoldAndRestartAfterZero) {
  // For {4, 0, 3, 5} the divisor folds 4, 4, 1, 1, while the multiple goes 4, 0, 3, 15. An empty
  // list gives 0 for both.
  struct Case {
    std::vector<int> numbers;
    int gcd;
    int lcm;
  } cases[] = {
      {{}, 0, 0},
      {{0, 0, 6, 4}, 2, 12},
      {{4, 6, 10}, 2, 60},
      {{4, 0, 3, 5}, 1, 15},  // the zero drops the running multiple; 3 starts again
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MathUtils::GetGCD(c.numbers), c.gcd);
    EXPECT_EQ(MathUtils::GetLCM(c.numbers), c.lcm);
  }
  struct Item {
    int size;
  };
  std::vector<Item> items{{8}, {12}};
  EXPECT_EQ(MathUtils::GCD(items, [](const Item& i) { return i.size; }), 4);
  EXPECT_EQ(MathUtils::LCM(items, [](const Item& i) { return i.size; }), 24);
  // The callback gets a reference, so the items change in place: 12 becomes 13.
  MathUtils::Apply(items, [](Item& i) { i.size += 1; });
  EXPECT_EQ(items[1].size, 13);
}

}  // namespace
