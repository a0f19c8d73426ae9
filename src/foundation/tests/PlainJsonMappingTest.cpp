/*
 * Checks the mapping between objects and plain JSON: how members are named and written, how text
 * is read back, and which errors come out. The classes at the top are registered through macros,
 * and the tests then send them through PlainJsonMapping with explicit settings or through JsonUtil
 * with its own. Three switches shape the behaviour: type names, replacing or filling in existing
 * values, and matching keys regardless of case. The library is created once before the tests run,
 * and errors carry the path to the offending value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/json/JsonValue.h"
#include "foundation/plainjson/JsonUtil.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/plainjson/PlainJsonRegistration.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataRegistration.h"

using engine::json::JsonValue;
using Kestrix::BaseGame::JsonUtil;
using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::OrderedMap;
using Kestrix::BaseGame::PlainJsonException;
using Kestrix::BaseGame::PlainJsonMapping;
using Kestrix::BaseGame::PlainJsonSettings;
using Kestrix::BaseGame::SerializableDataBase;

namespace plaintest {

enum class Tone : int32_t { Low = 0, High = 1 };

struct Item : SerializableDataBase {
  Nullable<std::string> title;
  int32_t amount = 0;
  Tone tone = Tone::Low;
  float weight = 0;
};
struct BigItem : Item {
  bool shiny = false;
};
struct Bag : SerializableDataBase {
  Nullable<std::vector<std::shared_ptr<Item>>> items;
  std::shared_ptr<Item> best;
  std::shared_ptr<JsonValue> extra;
  Nullable<OrderedMap<std::string, int32_t>> counts;
  // Starting with one element instead of an empty list lets the tests tell appending from
  // replacing, and an explicit null from a key that is missing.
  Nullable<std::vector<int32_t>> numbers = std::vector<int32_t>{1};
};
// Exists only in the plain mapping.
struct Query : SerializableDataBase {
  int32_t PlatformEnum = 0;
  Nullable<std::string> GameMainVersion;
  std::shared_ptr<Bag> bag;
};

}  // namespace plaintest

KX_ENUM(plaintest::Tone) {
  e.Member("Low", plaintest::Tone::Low);
  e.Member("High", plaintest::Tone::High);
}
// Record keys differ from the member names on purpose: the plain mapping uses the latter.
KX_RECORD(plaintest::Item) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("PlainItem"));
  KX_FIELD("t", title);
  KX_FIELD("a", amount);
  KX_FIELD("o", tone);
  KX_FIELD("w", weight);
}
KX_RECORD(plaintest::BigItem) {
  // Naming the base brings in the four members of Item. In the written text the derived class's
  // own member comes first, so shiny stands before title.
  c.Base<plaintest::Item>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("PlainBigItem"));
  KX_FIELD("s", shiny);
}
KX_RECORD(plaintest::Bag) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("PlainBag"));
  KX_FIELD("items", items);
  KX_FIELD("best", best);
  KX_FIELD("extra_json", extra);
  // The same member gets a second name for the plain mapping: "Extra" is read and written there,
  // while "extra_json" stays the record key.
  KX_PLAIN("Extra", extra);
  KX_FIELD("counts", counts);
  KX_FIELD("numbers", numbers);
}
// No class attribute is given, so the class goes by its bare name "Query" when "$type" refers to
// it.
KX_PLAIN_CLASS(plaintest::Query) {
  KX_PLAIN("PlatformEnum", PlatformEnum);
  KX_PLAIN("GameMainVersion", GameMainVersion);
  KX_PLAIN("bag", bag);
}

namespace {

using plaintest::Bag;
using plaintest::BigItem;
using plaintest::Item;
using plaintest::Query;

// With no arguments all three switches are off: no type names, existing values are filled in, and
// keys must match exactly.
PlainJsonSettings Settings(bool typeNames = false, bool replace = false, bool caseInsensitive = false) {
  PlainJsonSettings s;
  s.typeNames = typeNames;
  s.replaceOnRead = replace;
  s.caseInsensitive = caseInsensitive;
  return s;
}

std::shared_ptr<Bag> SampleBag() {
  auto bag = std::make_shared<Bag>();
  auto item = std::make_shared<Item>();
  item->title = "lamp";
  item->amount = 2;
  item->tone = plaintest::Tone::High;
  item->weight = 1.5f;
  // The null entry checks that a list keeps its empty places when written.
  bag->items = std::vector<std::shared_ptr<Item>>{item, nullptr};
  auto big = std::make_shared<BigItem>();
  big->shiny = true;
  // A derived object behind a pointer declared as Item is the one spot in this bag where a type
  // name is needed.
  bag->best = big;
  bag->extra = std::make_shared<JsonValue>(JsonValue::Parse(R"({"k":[1,2]})"));
  bag->counts.emplace();
  // b goes in before a, so the expected text also shows that the map is not sorted.
  bag->counts->Add("b", 2);
  bag->counts->Add("a", 1);
  return bag;
}

class PlainJsonMappingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Kestrix::BaseGame::SerializableDataLibrary::CreateInsance(); }
};

TEST_F(PlainJsonMappingTest, WritesMembersByTheirDeclaredNames) {
  // Absent values are written as null, not left out, and whole floats keep a decimal part, as in
  // 0.0. Enum values appear by their registered names.
  EXPECT_EQ(PlainJsonMapping::Serialize(SampleBag(), Settings()),
            R"({"items":[{"title":"lamp","amount":2,"tone":"High","weight":1.5},null],)"
            R"("best":{"shiny":true,"title":null,"amount":0,"tone":"Low","weight":0.0},)"
            R"("Extra":{"k":[1,2]},"counts":{"b":2,"a":1},"numbers":[1]})");
}

TEST_F(PlainJsonMappingTest, TypeNamesOnlyWhereTheClassDiffers) {
  std::string text = PlainJsonMapping::Serialize(SampleBag(), Settings(true));
  // "$type" comes before the members, and its value is the name from the class attribute, not the
  // C++ name.
  EXPECT_NE(text.find(R"("best":{"$type":"PlainBigItem","shiny":true)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("items":[{"title")"), std::string::npos) << "declared class needs no name: " << text;

  // Reading needs the type name switch as well; with it the reader builds a BigItem although the
  // member is declared as Item.
  auto typed = PlainJsonMapping::Deserialize<Bag>(text, Settings(true));
  auto big = std::dynamic_pointer_cast<BigItem>(typed->best);
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(big->shiny);
  // Without the rule the declared class is read and "$type" is just an unknown key.
  auto plain = PlainJsonMapping::Deserialize<Bag>(text, Settings(false));
  // typeid gives the dynamic type only for an expression that denotes the object, so the pointer
  // is dereferenced first. The check fails if a BigItem was built.
  const Item& best = *plain->best;
  EXPECT_EQ(typeid(best), typeid(Item));
}

TEST_F(PlainJsonMappingTest, TypeNamesPickOnlyDeclaredClassesThatFit) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The four cases fail at different points: a name that is not registered, a record class that
  // does not derive from Item, a class known only to the plain mapping, and a value that is not a
  // string. The third says "not compatible", which shows that the name itself was found.
  const Case cases[] = {
      {R"({"best":{"$type":"std::filesystem::path"}})",
       "Type specified in JSON 'std::filesystem::path' was not resolved. Path 'best'."},
      {R"({"best":{"$type":"PlainBag"}})",
       "Type specified in JSON 'PlainBag' is not compatible with 'plaintest::Item'. Path 'best'."},
      {R"({"best":{"$type":"Query"}})",
       "Type specified in JSON 'Query' is not compatible with 'plaintest::Item'. Path 'best'."},
      {R"({"best":{"$type":7}})", "Type name in JSON must be a string. Path 'best'."},
  };
  for (const Case& c : cases) {
    try {
      PlainJsonMapping::Deserialize<Bag>(c.json, Settings(true));
      // Reached only when nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const PlainJsonException& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST_F(PlainJsonMappingTest, ReadingErrorsNameThePath) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The path joins member names with dots and puts list positions in brackets, counted from 0, so
  // the second entry's amount is 'items[1].amount'. 2147483648 is one above the largest 32-bit
  // integer and gets a range error instead of wrapping round. 2.5 is refused for its fraction.
  const Case cases[] = {
      {R"({"items":[{},{"amount":"x"}]})", R"(Error converting value "x" to type 'int'. Path 'items[1].amount'.)"},
      {R"({"items":[{"amount":2.5}]})", "Error converting value 2.5 to type 'int'. Path 'items[0].amount'."},
      {R"({"items":[{"amount":null}]})", "Error converting value {null} to type 'int'. Path 'items[0].amount'."},
      {R"({"items":[{"amount":2147483648}]})",
       "Value 2147483648 is out of the range of type 'int'. Path 'items[0].amount'."},
      {R"({"best":{"tone":"Middle"}})",
       "Requested value 'Middle' was not found in 'plaintest::Tone'. Path 'best.tone'."},
      {R"({"best":{"title":5}})", "Error converting value 5 to type 'string'. Path 'best.title'."},
      {R"({"best":[1]})", "Error converting value [1] to type 'PlainItem'. Path 'best'."},
      {R"({"counts":[1]})", "Error converting value [1] to type 'Dictionary<string, int>'. Path 'counts'."},
      {R"({"numbers":{"a":1}})", R"(Error converting value {"a":1} to type 'List<int>'. Path 'numbers'.)"},
      {R"({"Extra":[1]})", "Error reading JObject from JSON [1]. Path 'Extra'."},
  };
  for (const Case& c : cases) {
    try {
      PlainJsonMapping::Deserialize<Bag>(c.json, Settings());
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const PlainJsonException& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST_F(PlainJsonMappingTest, ReadsValuesLeniently) {
  auto bag = PlainJsonMapping::Deserialize<Bag>(
      R"({"items":[{"amount":3.0,"tone":"high","weight":2},{"tone":1,"weight":"NaN"},null],"numbers":null,)"
      R"("unknown":{"x":1}})",
      Settings());
  ASSERT_TRUE(bag->items);
  ASSERT_EQ(bag->items->size(), 3u);
  // 3.0 has no fraction, so it is accepted for an integer member, unlike the 2.5 in the error
  // cases.
  EXPECT_EQ((*bag->items)[0]->amount, 3);
  // Enum names match regardless of case even though the key switch is off; that switch governs
  // member keys alone. The next entry gives the number 1 and ends up as High too.
  EXPECT_EQ((*bag->items)[0]->tone, plaintest::Tone::High);
  EXPECT_EQ((*bag->items)[0]->weight, 2.0f);
  EXPECT_EQ((*bag->items)[1]->tone, plaintest::Tone::High);
  // The text "NaN" is accepted for a float. NaN is unequal to itself, so isnan is used instead of
  // a comparison.
  EXPECT_TRUE(std::isnan((*bag->items)[1]->weight));
  EXPECT_EQ((*bag->items)[2], nullptr);
  EXPECT_FALSE(bag->numbers) << "null replaces the constructed list with none";
}

TEST_F(PlainJsonMappingTest, CaseInsensitiveMatchingIsAnOption) {
  const char* json = R"({"platformenum":3,"GAMEMAINVERSION":"1.2"})";
  auto exact = PlainJsonMapping::Deserialize<Query>(json, Settings());
  // With exact matching both keys count as unknown and are skipped without an error, so the
  // defaults remain.
  EXPECT_EQ(exact->PlatformEnum, 0);
  EXPECT_FALSE(exact->GameMainVersion);
  auto loose = PlainJsonMapping::Deserialize<Query>(json, Settings(false, false, true));
  EXPECT_EQ(loose->PlatformEnum, 3);
  EXPECT_EQ(loose->GameMainVersion, "1.2");
}

TEST_F(PlainJsonMappingTest, ReplaceOnReadOrFillIn) {
  const char* json = R"({"numbers":[2],"counts":{"c":3,"a":5},"best":{"amount":4}})";
  // Both halves of the test need the same starting state, because Populate changes the bag it is
  // given.
  auto fresh = [] {
    Bag bag;
    bag.counts.emplace();
    bag.counts->Add("a", 1);
    bag.counts->Add("b", 2);
    bag.best = std::make_shared<Item>();
    bag.best->title = "kept";
    return bag;
  };

  Bag merged = fresh();
  // The old pointer is kept to show that filling in works on the existing object and does not swap
  // it.
  auto oldBest = merged.best;
  PlainJsonMapping::Populate(JsonValue::Parse(json), merged, Settings());
  // Filling in appends to a list: the default 1 stays and 2 is added.
  EXPECT_EQ(*merged.numbers, (std::vector<int32_t>{1, 2}));
  // In a map, a keeps its first place and takes the new value 5, b is untouched and c goes to the
  // end. Going through the tree makes this order visible in the text.
  EXPECT_EQ(PlainJsonMapping::ToTree(std::make_shared<Bag>(merged), Settings()).Find("counts")->ToString(),
            R"({"a":5,"b":2,"c":3})");
  EXPECT_EQ(merged.best, oldBest);
  EXPECT_EQ(merged.best->title, "kept");
  EXPECT_EQ(merged.best->amount, 4);

  Bag replaced = fresh();
  PlainJsonMapping::Populate(JsonValue::Parse(json), replaced, Settings(false, true));
  EXPECT_EQ(*replaced.numbers, (std::vector<int32_t>{2}));
  // Replacing starts from an empty map, so b is gone and the order is that of the JSON text.
  EXPECT_EQ(PlainJsonMapping::ToTree(std::make_shared<Bag>(replaced), Settings()).Find("counts")->ToString(),
            R"({"c":3,"a":5})");
  // A new Item took the place of the old one, so the title "kept" does not carry over.
  EXPECT_FALSE(replaced.best->title);
  EXPECT_EQ(replaced.best->amount, 4);
}

TEST_F(PlainJsonMappingTest, AFailedListLeavesTheListAsItWas) {
  Bag bag;
  // 7 converts before "x" fails. In fill-in mode a list changed step by step would now hold 1 and
  // 7, so new elements must be added only once all of them have converted.
  EXPECT_THROW(PlainJsonMapping::Populate(JsonValue::Parse(R"({"numbers":[7,"x"]})"), bag, Settings()),
               PlainJsonException);
  EXPECT_EQ(*bag.numbers, (std::vector<int32_t>{1}));
}

TEST_F(PlainJsonMappingTest, PlainOnlyClassRoundTrip) {
  Query q;
  q.PlatformEnum = 2;
  q.GameMainVersion = "0.9";
  q.bag = std::make_shared<Bag>();
  // Cleared so that the list is written as null; the read below must then undo the constructor's
  // default of one element.
  q.bag->numbers.reset();
  // This form takes a bare pointer and the declared type, so an object on the stack can be written
  // without a shared pointer.
  std::string text = PlainJsonMapping::Serialize(&q, typeid(Query), Settings());
  EXPECT_EQ(text, R"({"PlatformEnum":2,"GameMainVersion":"0.9","bag":{"items":null,"best":null,"Extra":null,)"
                  R"("counts":null,"numbers":null}})");
  auto back = PlainJsonMapping::Deserialize<Query>(text, Settings());
  EXPECT_EQ(back->PlatformEnum, 2);
  EXPECT_EQ(back->GameMainVersion, "0.9");
  ASSERT_NE(back->bag, nullptr);
  EXPECT_FALSE(back->bag->numbers);
}

TEST_F(PlainJsonMappingTest, TypedValueFromTree) {
  // A value need not sit inside a registered class: a bare list or number can be read straight
  // from a tree, under the same conversion errors.
  auto list = Kestrix::BaseGame::PlainValueFromTree<Nullable<std::vector<int32_t>>>(JsonValue::Parse("[3,4]"), Settings());
  EXPECT_EQ(*list, (std::vector<int32_t>{3, 4}));
  EXPECT_THROW(Kestrix::BaseGame::PlainValueFromTree<int32_t>(JsonValue("x"), Settings()), PlainJsonException);
}

TEST_F(PlainJsonMappingTest, JsonUtilForms) {
  BigItem big;
  big.amount = 1;
  EXPECT_EQ(JsonUtil::SerializeObject(big), R"({"shiny":false,"title":null,"amount":1,"tone":"Low","weight":0.0})");
  // Here the declared class counts as unknown, so the root object gets a type name; the call above
  // knows the class and leaves it out.
  EXPECT_EQ(JsonUtil::SerializeObjectUntyped(big),
            R"({"$type":"PlainBigItem","shiny":false,"title":null,"amount":1,"tone":"Low","weight":0.0})");
  EXPECT_EQ(JsonUtil::SerializeObjectPretty(Item(), Kestrix::BaseGame::JsonFormatting::Indented),
            "{\n  \"title\": null,\n  \"amount\": 0,\n  \"tone\": \"Low\",\n  \"weight\": 0.0\n}");

  // The text names PlainBigItem, so reading it as an Item yields a BigItem; the result of the cast
  // would be null otherwise.
  EXPECT_EQ(std::dynamic_pointer_cast<BigItem>(
                JsonUtil::DeserializeObject<Item>(JsonUtil::SerializeObjectUntyped(big)))->amount,
            1);
  EXPECT_THROW(JsonUtil::DeserializeObject<Item>(R"({"amount":"x"})"), PlainJsonException);
  // The lenient form skips the one value that does not convert and goes on: amount keeps its
  // default 0, and the title after it is still read.
  auto lenient = JsonUtil::DeserializeObjectAndIgnoreParsingErrors<Item>(R"({"amount":"x","title":"t"})");
  ASSERT_NE(lenient, nullptr);
  EXPECT_EQ(lenient->amount, 0);
  EXPECT_EQ(lenient->title, "t");
  // Text that is not JSON at all gives a null pointer, not an exception and not an empty object.
  EXPECT_EQ(JsonUtil::DeserializeObjectAndIgnoreParsingErrors<Item>("{not json"), nullptr);

  Bag bag;
  JsonUtil::PopulateObject(R"({"numbers":[5]})", bag);
  EXPECT_EQ(*bag.numbers, (std::vector<int32_t>{5})) << "the default settings replace collections";

  PlainJsonSettings copied;
  // Set beforehand to show that copying turns on type names and replacing but does not reset the
  // indentation chosen by the caller.
  copied.indented = true;
  JsonUtil::CopySerializerSettingsTo(copied);
  EXPECT_TRUE(copied.typeNames);
  EXPECT_TRUE(copied.replaceOnRead);
  EXPECT_TRUE(copied.indented);
}

}  // namespace
