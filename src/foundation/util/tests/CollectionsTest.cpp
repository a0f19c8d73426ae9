/*
 * Pins down how the counted set and the dictionary with two-part keys treat repeated, missing and
 * overwritten entries.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/util/helpers/CountableSet.h"
#include "foundation/util/helpers/TwoKeyDictionary.h"

namespace {

TEST(CountableSetTest, AnItemStaysUntilRemovedAsOftenAsAdded) {
  Framework::Utils::CountableSet<std::string> set;
  set.Add("a");
  set.Add("a");
  set.Add("b");
  // "a" was added twice, so this removal only lowers its count to one and it keeps its place in
  // the list.
  set.Remove("a");
  EXPECT_EQ(set.ToList(), (std::vector<std::string>{"a", "b"}));
  set.Remove("a");
  set.Remove("never added");
  EXPECT_EQ(set.ToList(), (std::vector<std::string>{"b"}));
}

TEST(TwoKeyDictionaryTest, PairsAreKeysOnBothParts) {
  Framework::Utils::TwoKeyDictionary<int, std::string, int> map;
  map.Add(1, "msg", 10);
  map.Add(1, "gift", 11);
  map.Add(2, "msg", 20);
  // Add refuses a pair already present and leaves its value at 10; Set, used below, overwrites or
  // inserts.
  EXPECT_THROW(map.Add(1, "msg", 99), std::invalid_argument);
  EXPECT_EQ(map.Get(1, "msg"), 10);
  EXPECT_THROW(map.Get(2, "gift"), std::out_of_range);
  map.Set(1, "msg", 12);
  map.Set(3, "new", 30);
  int value = -1;
  EXPECT_TRUE(map.TryGetValue(1, "msg", value));
  EXPECT_EQ(value, 12);
  EXPECT_FALSE(map.TryGetValue(9, "msg", value));
  // A failed lookup resets the output to a default value, so the 12 from before does not survive.
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(map.Remove(2, "msg"));
  EXPECT_FALSE(map.Remove(2, "msg"));
  EXPECT_FALSE(map.ContainsKey(2, "msg"));
  EXPECT_TRUE(map.ContainsKey(1, "gift"));
  // Four pairs went in, three by Add and one by Set, and one was removed.
  EXPECT_EQ(map.InternalDictionary().size(), 3u);
}

}  // namespace
