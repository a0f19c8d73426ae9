/*
 * Checks the JSON tree: how it is parsed from text or read from a token reader, looked up,
 * changed, compared and written back. A tree goes from text to nodes through Parse or Read and
 * returns to text through ToString, which most tests use to compare whole trees at once. Objects
 * keep the order in which their keys were first added, however members are later replaced or
 * removed. The later tests are about ownership: copies, moves and values taken out must remain
 * readable after the tree, text or reader they came from is gone.
 */
#include "engine/json/JsonValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/json/JsonTextWriter.h"
#include "engine/json/JsonTokenReader.h"

namespace engine::json {
namespace {

using V = JsonValueKind;

TEST(JsonValueTest, NumberKindsFromText) {
  JsonValue v = JsonValue::Parse(
      R"([1,-7,1.0,2.5e3,9223372036854775807,9223372036854775808,-99999999999999999999,true,null,"3"])");
  // An assertion rather than an expectation, because the loop below indexes the ten expected
  // entries by the parsed size.
  ASSERT_EQ(v.Size(), 10u);
  // Integers beyond 64 bits keep the Integer kind and are marked only by the oversized flag, so
  // code that switches on the kind must check the flag before using the number.
  struct Expect { V kind; bool oversized; } expect[] = {
      {V::Integer, false}, {V::Integer, false}, {V::Double, false}, {V::Double, false},
      {V::Integer, false}, {V::Integer, true},  {V::Integer, true},  {V::Boolean, false},
      {V::Null, false},    {V::String, false},
  };
  for (size_t i = 0; i < v.Size(); ++i) {
    EXPECT_EQ(v.At(i).Kind(), expect[i].kind) << i;
    EXPECT_EQ(v.At(i).IsOversizedInteger(), expect[i].oversized) << i;
  }
  EXPECT_EQ(v.At(1).AsInt64(), -7);
  EXPECT_EQ(v.At(3).AsDouble(), 2500.0);
  EXPECT_EQ(v.At(4).AsInt64(), 9223372036854775807);
  // An oversized integer gives 0 here, not a wrapped or clamped value; its digits are available
  // through AsString.
  EXPECT_EQ(v.At(5).AsInt64(), 0);
  EXPECT_EQ(v.At(5).AsString(), "9223372036854775808");
  EXPECT_EQ(v.At(9).AsInt64(), 0);  // a string is not a number
  // Kinds survive the round trip: 1.0 stays a fraction, big digits stay digits.
  EXPECT_EQ(v.ToString(),
            R"([1,-7,1.0,2500.0,9223372036854775807,9223372036854775808,-99999999999999999999,true,null,"3"])");
}

TEST(JsonValueTest, FloatAndDoubleStayApartInCode) {
  JsonValue o = JsonValue::MakeObject();
  // The C++ type of the argument picks the kind: float and double stay separate, while int and
  // int64_t both become Integer.
  o.Set("f", 0.1f);
  o.Set("d", 0.1);
  o.Set("i", 3);
  o.Set("l", int64_t{1} << 40);
  o.Set("whole", 2.0f);
  EXPECT_EQ(o.Find("f")->Kind(), V::Float);
  EXPECT_EQ(o.Find("d")->Kind(), V::Double);
  EXPECT_EQ(o.Find("i")->Kind(), V::Integer);
  EXPECT_NE(*o.Find("f"), *o.Find("d"));
  // A float written is its own shortest text, not the double's 17 digits.
  EXPECT_EQ(o.ToString(), R"({"f":0.1,"d":0.1,"i":3,"l":1099511627776,"whole":2.0})");
  EXPECT_EQ(o.Find("f")->AsDouble(), static_cast<double>(0.1f));
}

TEST(JsonValueTest, ObjectsKeepInsertionOrder) {
  JsonValue o = JsonValue::MakeObject();
  const char* keys[] = {"zeta", "alpha", "m", "b", "y", "c", "x", "d", "w", "e", "v", "a"};
  int n = 0;
  for (const char* k : keys) o.Set(k, n++);
  std::string expected = "{";
  // Only the first member goes without a leading comma. The values are the insertion indexes,
  // which makes any change of order visible.
  for (int i = 0; i < n; ++i) expected += std::string(i ? "," : "") + "\"" + keys[i] + "\":" + std::to_string(i);
  expected += "}";
  EXPECT_EQ(o.ToString(), expected);

  // Lookups through the index of a large object, replacement in place.
  for (int i = 0; i < n; ++i) ASSERT_EQ(o.Find(keys[i])->AsInt64(), i) << keys[i];
  EXPECT_EQ(o.Find("nope"), nullptr);
  // Setting an existing key replaces the value where it stands, so alpha stays second instead of
  // moving to the end.
  o.Set("alpha", "again");
  EXPECT_EQ(o.Members()[1].name, "alpha");
  EXPECT_EQ(o.Members()[1].value.AsString(), "again");
  EXPECT_TRUE(o.Remove("zeta"));
  EXPECT_FALSE(o.Remove("zeta"));
  // Removal closes the gap: alpha moves from place 1 to 0, and the lookup of "a" must follow its
  // member from 11 to 10.
  EXPECT_EQ(o.Members()[0].name, "alpha");
  EXPECT_EQ(o.Find("a")->AsInt64(), 11);
  o.Set("new", true);
  EXPECT_EQ(o.Members().back().name, "new");
  EXPECT_TRUE(o.Find("new")->AsBool());
  EXPECT_EQ(o.Size(), 12u);
}

TEST(JsonValueTest, ParsedOrderAndDuplicateKeys) {
  JsonValue o = JsonValue::Parse(R"({"s_t":"X","b":1,"a":{"y":[],"x":{}},"b":2})");
  // A repeated key keeps its first place and takes the last value.
  EXPECT_EQ(o.ToString(), R"({"s_t":"X","b":2,"a":{"y":[],"x":{}}})");
}

// Past sixteen members the parser looks keys up through an index that the
// object then keeps: repeated keys, later lookups, additions and removals.
TEST(JsonValueTest, ParsedLargeObjectKeepsItsKeyIndexRight) {
  std::string text = "{";
  for (int i = 0; i < 20; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // Each round of the loop leaves a trailing comma, so this piece continues the object. k3 and k19
  // repeat earlier keys and only k20 is new, hence 21 members from 23 pairs.
  text += R"("k3":"again","k19":true,"k20":{"k3":1}})";
  JsonValue o = JsonValue::Parse(text);
  ASSERT_EQ(o.Size(), 21u);
  EXPECT_EQ(o.Members()[3].name, "k3");
  EXPECT_EQ(o.Members()[3].value.AsString(), "again");
  EXPECT_TRUE(o.Find("k19")->AsBool());
  for (int i : {0, 1, 2, 4, 10, 18}) EXPECT_EQ(o.Find("k" + std::to_string(i))->AsInt64(), i) << i;
  // The inner k3 belongs to another object and must not be mixed up with the outer one.
  EXPECT_EQ(o.Find("k20")->Find("k3")->AsInt64(), 1);
  EXPECT_EQ(o.Find("k21"), nullptr);
  o.Set("k21", 21);
  EXPECT_EQ(o.Find("k21")->AsInt64(), 21);
  EXPECT_TRUE(o.Remove("k0"));
  EXPECT_EQ(o.Find("k0"), nullptr);
  // Removing k0 moves every later member down by one, so k5 now stands at place 4. An index that
  // still held the old places would return k6 here.
  EXPECT_EQ(o.Find("k5")->AsInt64(), 5);
  EXPECT_EQ(o.Members()[4].name, "k5");
}

TEST(JsonValueTest, IndentedText) {
  JsonValue o = JsonValue::Parse(R"({"a":[1,{"b":null}],"c":{}})");
  EXPECT_EQ(o.ToString(true),
            "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ],\n  \"c\": {}\n}");
}

TEST(JsonValueTest, MalformedTextFails) {
  // Parse demands exactly one root value. Blank text, which the token reader accepts as having no
  // tokens, is an error here, and so is a second value after the first.
  for (const char* bad : {"", "  ", "{", R"({"a":1,})", "[1 2]", "{} []"}) {
    EXPECT_THROW(JsonValue::Parse(bad), JsonReaderException) << bad;
  }
}

TEST(JsonValueTest, ReadsOneValueFromAReader) {
  JsonTokenReader r(R"({"skip":1,"tree":{"k":[1,2]},"after":true})");
  ASSERT_TRUE(r.Read());
  // Stops on the name "tree", or at the end of the text if it is not there; the Read below then
  // moves on to the value.
  while (r.Read() && !(r.Kind() == JsonTokenKind::PropertyName && r.StringValue() == "tree")) {}
  ASSERT_TRUE(r.Read());
  // Expects the reader to stand on the first token of the value and leaves it on the last, here
  // the closing brace, so the caller continues with an ordinary Read.
  JsonValue tree = JsonValue::Read(r);
  EXPECT_EQ(tree.ToString(), R"({"k":[1,2]})");
  EXPECT_EQ(r.Kind(), JsonTokenKind::EndObject);
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.StringValue(), "after");
}

TEST(JsonValueTest, CopiesAreDeepAndMovesFromInsideAreSafe) {
  JsonValue a = JsonValue::Parse(R"({"x":{"y":[1,2,3]}})");
  JsonValue b = a;
  b.Find("x")->Find("y")->Append(4);
  EXPECT_EQ(a.ToString(), R"({"x":{"y":[1,2,3]}})");
  EXPECT_EQ(b.ToString(), R"({"x":{"y":[1,2,3,4]}})");
  // Replacing a tree by one of its own children.
  a = std::move(*a.Find("x"));
  EXPECT_EQ(a.ToString(), R"({"y":[1,2,3]})");
  // The source lies inside the target, so the assignment has to secure the child before it lets go
  // of the old tree; otherwise it would copy from freed memory.
  a = *a.Find("y");
  EXPECT_EQ(a.ToString(), "[1,2,3]");
}

TEST(JsonValueTest, WrongKindAccessIsHarmless) {
  JsonValue s("text");
  EXPECT_EQ(s.Size(), 0u);
  EXPECT_EQ(s.Find("a"), nullptr);
  EXPECT_TRUE(s.Items().empty());
  EXPECT_FALSE(s.AsBool());
  EXPECT_EQ(JsonValue(5).AsString(), "");
  // Reading with the wrong kind gives an empty answer (0, null, false or no items), but changing
  // with the wrong kind throws, since the new value would have nowhere to go.
  EXPECT_THROW(s.Append(1), std::logic_error);
  EXPECT_THROW(s.Set("a", 1), std::logic_error);
  EXPECT_THROW(JsonValue::OversizedInteger("12a"), std::invalid_argument);
}


// Keys and strings of a parsed tree lie in memory the tree shares among its
// containers. Whatever is taken out of the tree must still read right once
// the tree and the text are gone (AddressSanitizer sees any dangling view).
TEST(JsonValueTest, ValuesTakenOutOutliveTheTreeAndTheText) {
  const std::string longText = "a string well past the length kept inside a value";
  const std::string source = R"({"keep":{"long key past sixteen bytes":")" + longText +
                             R"(","n":[1,{"deep":")" + longText + R"("}]},"s":")" + longText + R"("})";
  const std::string keptText = R"({"long key past sixteen bytes":")" + longText + R"(","n":[1,{"deep":")" + longText +
                               R"("}]})";
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; each gets the
    // tree to take from and may leave it moved-from.
    JsonValue (*take)(JsonValue& tree);
    std::string expected;
  };
  const Case cases[] = {
      {"moved container", [](JsonValue& t) { return std::move(*t.Find("keep")); }, keptText},
      {"copied container", [](JsonValue& t) { return JsonValue(*t.Find("keep")); }, keptText},
      {"moved string", [](JsonValue& t) { return std::move(*t.Find("s")); }, "\"" + longText + "\""},
      {"copied string", [](JsonValue& t) { return JsonValue(*t.Find("s")); }, "\"" + longText + "\""},
      {"moved grandchild",
       [](JsonValue& t) {
         // keep is destroyed when the lambda returns, so the result must hold on to the shared
         // memory by itself, without its parent or the root.
         JsonValue keep = std::move(*t.Find("keep"));
         return JsonValue(keep.Find("n")->At(1));
       },
       R"({"deep":")" + longText + R"("})"},
      {"assigned over its parent",
       [](JsonValue& t) {
         // Once the tree has moved into all, its own child replaces it, so the last link to the
         // root goes while the child must live on.
         JsonValue all = std::move(t);
         all = std::move(*all.Find("keep"));
         return all;
       },
       keptText},
  };
  for (const Case& c : cases) {
    // Both are on the heap so that reset really frees them before the taken value is read.
    auto text = std::make_unique<std::string>(source);
    auto tree = std::make_unique<JsonValue>(JsonValue::Parse(*text));
    JsonValue taken = c.take(*tree);
    text.reset();
    tree.reset();
    EXPECT_EQ(taken.ToString(), c.expected) << c.name;
  }
}

// A parsed object or array changed in place: its old keys and strings stay
// right when its values move out of the parse's memory to grow.
TEST(JsonValueTest, ParsedContainersChangeInPlace) {
  const std::string longText(40, 'x');
  JsonValue tree = JsonValue::Parse(R"({"a":")" + longText + R"(","list":[")" + longText + R"("],"b":2})");
  for (int i = 0; i < 40; ++i) tree.Set("added key number " + std::to_string(i), i);
  // Fetched after the additions because growing the object moves its members, which would leave an
  // earlier pointer dangling. For the same reason it is not used again after the Remove below.
  JsonValue* list = tree.Find("list");
  for (int i = 0; i < 10; ++i) list->Append(longText + std::to_string(i));
  EXPECT_TRUE(tree.Remove("b"));
  EXPECT_EQ(tree.Find("a")->AsString(), longText);
  EXPECT_EQ(tree.Find("list")->At(0).AsString(), longText);
  // The list had one parsed item, so the ten appended ones fill places 1 to 10 and the last ends
  // in "9".
  EXPECT_EQ(tree.Find("list")->At(10).AsString(), longText + "9");
  EXPECT_EQ(tree.Find("added key number 39")->AsInt64(), 39);
  EXPECT_EQ(tree.Members()[1].name, "list");
  EXPECT_EQ(tree.Members()[2].name, "added key number 0");
  // Three parsed members plus forty added, less the removed one.
  EXPECT_EQ(tree.Size(), 42u);
  JsonValue again = JsonValue::Parse(tree.ToString());
  EXPECT_EQ(again, tree);
}

TEST(JsonValueTest, ReadTreeOutlivesItsReader) {
  auto text = std::make_unique<std::string>(R"([{"name":"a text of more than sixteen bytes"},"tail"])");
  JsonValue tree;
  {
    JsonTokenReader r(*text);
    ASSERT_TRUE(r.Read());
    // The reader is gone after this block and the text right after it, so the tree may not point
    // into either. One string is longer than sixteen bytes and one is short, to cover both
    // lengths.
    tree = JsonValue::Read(r);
  }
  text.reset();
  // Kept as a std::string, the text is a copy.
  std::string name = tree.At(0).Find("name")->AsString();
  EXPECT_EQ(name, "a text of more than sixteen bytes");
  EXPECT_EQ("<" + tree.At(1).AsString() + ">", "<tail>");
}

}  // namespace
}  // namespace engine::json
