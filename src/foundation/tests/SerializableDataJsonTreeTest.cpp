/*
 * Checks how registered records become JsonValue trees and are read back. The treetest types are
 * small records, with Holder gathering many kinds of member, and the KX_ENUM and KX_RECORD blocks
 * register them under the names used in s_t. The tests share one library through Lib(); ReadHolder
 * takes JSON text through a tree into a Holder, and ReadError turns a failed read into its
 * message. Tables of input and result cover conversions and failures, and one test sets the tree
 * reader beside the text reader, since the two disagree on the same input.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/json/JsonValue.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataRegistration.h"

using engine::json::JsonValue;
using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::OrderedMap;
using Kestrix::BaseGame::SerializableDataBase;
using Kestrix::BaseGame::SerializableDataException;
using Kestrix::BaseGame::SerializableDataLibrary;

namespace treetest {

// A plain enum, written by member name unless a field asks for the number. Calm is 0, which is
// also what an unknown name or number reads as in a tree.
enum class Mood : int32_t { Calm = 0, Happy = 1, Sad = 2 };
// A flags enum whose values combine as bits: 3 is Read plus Write and matches no single member.
enum class Perm : int32_t { None = 0, Read = 1, Write = 2 };

struct Leaf : SerializableDataBase {
  Nullable<std::string> name;
  int32_t n = 0;
};
// Derives from Leaf so that a member declared as Leaf can hold an object of another class, which
// is the case where s_t has to be written.
struct Special : Leaf {
  bool extra = false;
};
// Registered but unrelated to Leaf. It shares the key "n" with Leaf, so input naming this class
// still has something a Leaf can read.
struct Stranger : SerializableDataBase {
  int32_t n = 0;
};
// Has no KX_RECORD block on purpose, to show what the library does with a class it does not know.
struct Unregistered : SerializableDataBase {};
// The pure virtual destructor makes the class abstract. It is registered like the others, yet no
// instance can be created when a tree holds one.
struct Shape : SerializableDataBase {
  ~Shape() override = 0;
  int32_t sides = 0;
};
// A pure virtual destructor still needs a body, because the destructor of a derived class calls
// it.
inline Shape::~Shape() = default;

struct Holder : SerializableDataBase {
  // Starts at 7 and not 0, so a test can tell a member that was never touched (7) from one that
  // was set to zero by a conversion (0).
  int32_t season = 7;
  int64_t big = 0;
  uint8_t small = 0;
  float ratio = 0;
  double precise = 0;
  bool flag = false;
  Nullable<std::string> text;
  Mood mood = Mood::Calm;
  Mood moodInt = Mood::Calm;
  Perm perm = Perm::None;
  std::shared_ptr<Leaf> leaf;
  // Declared as the common base, so only s_t in the input can say which class to create, and the
  // writer adds s_t for the same reason.
  std::shared_ptr<SerializableDataBase> any;
  std::shared_ptr<Shape> shape;
  // The nullable lists and maps start without a value and are then left out when written, whereas
  // null text or a null record is written as null.
  Nullable<std::vector<std::shared_ptr<Leaf>>> leaves;
  Nullable<std::vector<int32_t>> numbers;
  Nullable<OrderedMap<std::string, Nullable<std::string>>> names;
  Nullable<OrderedMap<std::string, int32_t>> counts;
};

}  // namespace treetest

KX_ENUM(treetest::Mood) {
  e.Member("Calm", treetest::Mood::Calm);
  e.Member("Happy", treetest::Mood::Happy);
  e.Member("Sad", treetest::Mood::Sad);
}
KX_ENUM(treetest::Perm) {
  // With flags on, a number needs no matching member: 7 is kept on reading although bit 4 has no
  // name here.
  e.Flags(true);
  e.Member("None", treetest::Perm::None);
  e.Member("Read", treetest::Perm::Read);
  e.Member("Write", treetest::Perm::Write);
}
KX_RECORD(treetest::Leaf) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("TreeLeaf"));
  KX_FIELD("name", name);
  KX_FIELD("n", n);
}
KX_RECORD(treetest::Special) {
  // Links the registration to Leaf's, which supplies "name" and "n". In the written text the
  // derived class's "extra" comes before them.
  c.Base<treetest::Leaf>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("TreeSpecial"));
  KX_FIELD("extra", extra);
}
KX_RECORD(treetest::Stranger) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("TreeStranger"));
  KX_FIELD("n", n);
}
KX_RECORD(treetest::Shape) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("TreeShape"));
  KX_FIELD("sides", sides);
}
// The write test expects the keys in the order of these registrations, so moving a line here
// changes the expected text.
KX_RECORD(treetest::Holder) {
  using Method = Kestrix::BaseGame::SerializableDataFieldAttribute::SerializeMethod;
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("TreeHolder"));
  KX_FIELD("season", season);
  KX_FIELD("big", big);
  KX_FIELD("small", small);
  KX_FIELD("ratio", ratio);
  KX_FIELD("precise", precise);
  KX_FIELD("flag", flag);
  KX_FIELD("text", text);
  KX_FIELD("mood", mood);
  // The same enum type as "mood", but stored as a number: Happy is written as 1 here, where "mood"
  // would give its name.
  KX_FIELD_ATTR(Kestrix::BaseGame::SerializableDataFieldAttribute("mood_int").SetEnumSerializeMethod(Method::AsInt),
                moodInt);
  KX_FIELD("perm", perm);
  KX_FIELD("leaf", leaf);
  KX_FIELD("any", any);
  KX_FIELD("shape", shape);
  KX_FIELD("leaves", leaves);
  KX_FIELD("numbers", numbers);
  KX_FIELD("names", names);
  KX_FIELD("counts", counts);
}

namespace {

using treetest::Holder;

// The library is created on the first call and then shared by the tests in this file, so a test
// must not leave it changed.
std::shared_ptr<SerializableDataLibrary> Lib() {
  static auto lib = SerializableDataLibrary::CreateInsance();
  return lib;
}

// Exceptions from the read pass through to the caller, which ReadError relies on. A false return
// is only recorded as a failure, and the result may be null, so callers that use it should check
// it first.
std::shared_ptr<Holder> ReadHolder(const std::string& json) {
  JsonValue tree = JsonValue::Parse(json);
  std::shared_ptr<SerializableDataBase> out;
  EXPECT_TRUE(Lib()->SerializeFromJsonObject(&tree, typeid(Holder), out));
  return std::dynamic_pointer_cast<Holder>(out);
}

std::string ReadError(const std::string& json) {
  try {
    ReadHolder(json);
  } catch (const SerializableDataException& e) {
    return e.what();
  }
  // Reached only when nothing was thrown. The fixed text makes a missing failure show up as an
  // ordinary mismatch in the comparison.
  return "(no error)";
}

TEST(JsonTreeWrite, WritesMembersInOrderWithNullElementsAndClassNames) {
  auto h = std::make_shared<Holder>();
  h->season = 2;
  // Larger than 32 bits can hold, so a cut to int on the way would show.
  h->big = 1546300800123;
  h->small = 200;
  // A whole float must keep its fraction in the text, giving 3.0 and not 3.
  h->ratio = 3.0f;
  h->precise = 0.1;
  h->flag = true;
  h->mood = treetest::Mood::Sad;
  h->moodInt = treetest::Mood::Happy;
  // Read plus Write, 1 + 2. As no single member has this value, it is written as the number 3.
  h->perm = static_cast<treetest::Perm>(3);
  auto special = std::make_shared<treetest::Special>();
  special->name = "s";
  // The object's class differs from the declared Leaf, so the text carries s_t "TreeSpecial". The
  // plain Leaf in the list below matches its declared class and gets no s_t.
  h->leaf = special;
  h->any = std::make_shared<treetest::Leaf>();
  // The list has no value until this call, and pushing to it before then would be invalid.
  h->leaves.emplace();
  h->leaves->push_back(std::make_shared<treetest::Leaf>());
  // A null record keeps its place in the written list, and a null map value keeps its key. The
  // tree reader drops both, so this output does not survive a round trip unchanged.
  h->leaves->push_back(nullptr);
  h->names.emplace();
  h->names->Add("a", std::string("x"));
  h->names->Add("b", std::nullopt);

  Nullable<JsonValue> tree;
  // Numbers and counts were never given a value, and the expected text has no key for either.
  ASSERT_TRUE(Lib()->SerializeToJsonObject(h.get(), tree));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->ToString(),
            R"({"season":2,"big":1546300800123,"small":200,"ratio":3.0,"precise":0.1,"flag":true,"text":null,)"
            R"("mood":"Sad","mood_int":1,"perm":3,"leaf":{"s_t":"TreeSpecial","extra":false,"name":"s","n":0},)"
            R"("any":{"s_t":"TreeLeaf","name":null,"n":0},"shape":null,)"
            R"("leaves":[{"name":null,"n":0},null],"names":{"a":"x","b":null}})");
  Nullable<std::string> text;
  ASSERT_TRUE(Lib()->SerializeToJsonString(h.get(), text));
  EXPECT_EQ(text, tree->ToString()) << "a tree turned into text reads like the text form";
  // The float stays a 32-bit value in the tree.
  EXPECT_EQ(tree->Find("ratio")->Kind(), engine::json::JsonValueKind::Float);
}

TEST(JsonTreeWrite, TopLevelForms) {
  // Starts out holding a value, so the check after the call proves that the call cleared it.
  Nullable<JsonValue> tree = JsonValue();
  EXPECT_TRUE(Lib()->SerializeToJsonObject(static_cast<const SerializableDataBase*>(nullptr), tree));
  EXPECT_FALSE(tree);

  treetest::Unregistered stray;
  tree = JsonValue();
  // For an unknown class the plain form reports false, while the auto form below reports true.
  // Both leave no tree, so the return value alone does not tell a caller that there is one.
  EXPECT_FALSE(Lib()->SerializeToJsonObject(&stray, tree));
  EXPECT_FALSE(tree);
  EXPECT_TRUE(Lib()->SerializeToJsonObjectAuto(&stray, tree));
  EXPECT_FALSE(tree) << "no declared class and no entry gives no tree, not {}";

  treetest::Leaf leaf;
  // The auto form writes s_t even at the top, which is what lets the auto reader find the class
  // again.
  ASSERT_TRUE(Lib()->SerializeToJsonObjectAuto(&leaf, tree));
  EXPECT_EQ(tree->ToString(), R"({"s_t":"TreeLeaf","name":null,"n":0})");
  EXPECT_NE(std::dynamic_pointer_cast<treetest::Leaf>(Lib()->SerializeFromJsonObjectAuto(*tree)), nullptr);
  EXPECT_EQ(Lib()->SerializeFromJsonObjectAuto(JsonValue::Parse(R"({"n":1})")), nullptr);
  // At the top level an unknown class name gives null. The same name inside a member makes the
  // read throw, as the failure table shows.
  EXPECT_EQ(Lib()->SerializeFromJsonObjectAuto(JsonValue::Parse(R"({"s_t":"Nope"})")), nullptr);
}

// Writing gives [null, {n: 5}] and reading gives one element, so the leaf moves from index 1 to
// index 0. Code that relies on list positions cannot count on them after a round trip.
TEST(JsonTreeRoundTrip, NoneRecordInListIsDroppedOnReading) {
  auto h = std::make_shared<Holder>();
  h->leaves.emplace();
  h->leaves->push_back(nullptr);
  auto leaf = std::make_shared<treetest::Leaf>();
  leaf->n = 5;
  h->leaves->push_back(leaf);
  Nullable<JsonValue> tree;
  ASSERT_TRUE(Lib()->SerializeToJsonObject(h.get(), tree));
  auto back = ReadHolder(tree->ToString());
  ASSERT_TRUE(back && back->leaves);
  ASSERT_EQ(back->leaves->size(), 1u);
  EXPECT_EQ((*back->leaves)[0]->n, 5);
}

TEST(JsonTreeRead, ConvertsPlainValues) {
  struct Case {
    const char* name;
    const char* json;
    std::function<void(const Holder&)> check;
  };
  // Fractions round to the nearest whole number with ties going to the even one, so 2.7 gives 3
  // and 2.5 gives 2. An int out of range, such as 4294967296 (2^32), quietly becomes 0. A value of
  // the wrong shape, such as an object for a number, also gives 0 and not the constructed 7, which
  // stays only when the key is absent.
  const Case cases[] = {
      {"fraction rounds to nearest", R"({"season":2.7})", [](const Holder& h) { EXPECT_EQ(h.season, 3); }},
      {"half rounds to even", R"({"season":2.5})", [](const Holder& h) { EXPECT_EQ(h.season, 2); }},
      {"digit text parsed", R"({"season":"12"})", [](const Holder& h) { EXPECT_EQ(h.season, 12); }},
      {"int out of range is 0", R"({"season":4294967296})", [](const Holder& h) { EXPECT_EQ(h.season, 0); }},
      {"long from 4.0", R"({"big":4.0})", [](const Holder& h) { EXPECT_EQ(h.big, 4); }},
      {"float from integer", R"({"ratio":3})", [](const Holder& h) { EXPECT_EQ(h.ratio, 3.0f); }},
      {"double from text", R"({"precise":"0.25"})", [](const Holder& h) { EXPECT_EQ(h.precise, 0.25); }},
      {"bool from text", R"({"flag":"True"})", [](const Holder& h) { EXPECT_TRUE(h.flag); }},
      {"text from number", R"({"text":5})", [](const Holder& h) { EXPECT_EQ(h.text, "5"); }},
      {"text null is none", R"({"text":null})", [](const Holder& h) { EXPECT_FALSE(h.text); }},
      {"unknown enum name is zero", R"({"mood":"Furious"})",
       [](const Holder& h) { EXPECT_EQ(h.mood, treetest::Mood::Calm); }},
      {"empty enum name is zero", R"({"mood":""})", [](const Holder& h) { EXPECT_EQ(h.mood, treetest::Mood::Calm); }},
      {"enum by name", R"({"mood":"Sad"})", [](const Holder& h) { EXPECT_EQ(h.mood, treetest::Mood::Sad); }},
      {"undefined enum number is zero", R"({"mood_int":9})",
       [](const Holder& h) { EXPECT_EQ(h.moodInt, treetest::Mood::Calm); }},
      {"flags take any number", R"({"perm":7})", [](const Holder& h) { EXPECT_EQ(static_cast<int>(h.perm), 7); }},
      {"object for a scalar is none", R"({"season":{"a":1}})", [](const Holder& h) { EXPECT_EQ(h.season, 0); }},
      {"text for a record is none", R"({"leaf":"x"})", [](const Holder& h) { EXPECT_EQ(h.leaf, nullptr); }},
      {"empty object gives constructed values", "{}", [](const Holder& h) { EXPECT_EQ(h.season, 7); }},
      {"_id and unknown keys ignored", R"({"_id":{"x":[1]},"zzz":1,"season":1})",
       [](const Holder& h) { EXPECT_EQ(h.season, 1); }},
      {"none list elements left out", R"({"leaves":[null,{"n":2},"x"]})",
       [](const Holder& h) {
         ASSERT_TRUE(h.leaves);
         // A failed ASSERT inside a lambda leaves only that lambda, which is enough to protect the
         // element access below it.
         ASSERT_EQ(h.leaves->size(), 1u);
         EXPECT_EQ((*h.leaves)[0]->n, 2);
       }},
      {"none map entries left out", R"({"names":{"a":null,"b":"y"}})",
       [](const Holder& h) {
         ASSERT_TRUE(h.names);
         EXPECT_EQ(h.names->size(), 1u);
         EXPECT_EQ(*h.names->Find("b"), "y");
       }},
      {"s_t anywhere picks the derived class", R"({"leaf":{"name":"a","extra":true,"s_t":"TreeSpecial"}})",
       [](const Holder& h) {
         auto s = std::dynamic_pointer_cast<treetest::Special>(h.leaf);
         ASSERT_NE(s, nullptr);
         EXPECT_TRUE(s->extra);
       }},
      {"s_t of an unrelated class keeps the declared one", R"({"leaf":{"s_t":"TreeStranger","n":3}})",
       [](const Holder& h) {
         ASSERT_NE(h.leaf, nullptr);
         // The value 3 alone would not prove the class, since TreeStranger also has "n". Applying
         // typeid to a reference to a polymorphic object gives its actual class.
         const treetest::Leaf& leaf = *h.leaf;
         EXPECT_EQ(typeid(leaf), typeid(treetest::Leaf));
         EXPECT_EQ(h.leaf->n, 3);
       }},
      {"object member takes its class from s_t", R"({"any":{"s_t":"TreeLeaf","n":4}})",
       [](const Holder& h) { EXPECT_EQ(std::dynamic_pointer_cast<treetest::Leaf>(h.any)->n, 4); }},
      {"unreadable s_v counts as 1", R"({"s_v":"x","season":1})", [](const Holder& h) { EXPECT_EQ(h.season, 1); }},
  };
  for (const Case& c : cases) {
    // Adds the row's name to failures raised inside the lambda, which could not otherwise tell
    // which row they belong to.
    SCOPED_TRACE(c.name);
    auto h = ReadHolder(c.json);
    ASSERT_NE(h, nullptr);
    c.check(*h);
  }
}

TEST(JsonTreeRead, Failures) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The version rows sit on both sides of the 32-bit limit: 2147483647 still converts and is
  // refused as too new, while 2147483648 already fails to convert. The conversion rows show that
  // range handling depends on the type: 256 for a byte and 1e300 for a long are errors, unlike an
  // oversized int.
  const Case cases[] = {
      {R"({"leaf":{"s_t":"NoSuchClass"}})", "Can't find ClassHierarchyNoSuchClass"},
      {R"({"s_v":2})", "Version is newer than current class define"},
      {R"({"s_v":2147483647})", "Version is newer than current class define"},
      // Wrapped to 32 bits these would turn negative and run ~2^31 upgrade steps.
      {R"({"s_v":2147483648})",
       "failed to read version information as Int: Value 2147483648 is outside the range of a 32-bit integer."},
      {R"({"s_v":"4294967297"})",
       "failed to read version information as Int: Value 4294967297 is outside the range of a 32-bit integer."},
      {R"({"s_v":-2147483649})",
       "failed to read version information as Int: Value -2147483649 is outside the range of a 32-bit integer."},
      {R"({"s_v":99999999999999999999})",
       "failed to read version information as Int: Value 99999999999999999999 is outside the range of a 32-bit integer."},
      {R"({"shape":{"sides":3}})", "Can't create CreateInstancetreetest::Shape"},
      {R"({"names":null})", "Try to load 'string', but is not an Dictionary"},
      {R"({"names":[]})", "Try to load 'string', but is not an Dictionary"},
      {R"({"numbers":null})", "Try to load field: 'numbers' with array type: 'int', but is not an Array"},
      {R"({"numbers":{}})", "Try to load field: 'numbers' with array type: 'int', but is not an Array"},
      {R"({"counts":{"a":null}})", "Can not convert Null to int: ''"},
      {R"({"season":null})", "Can not convert Null to int: ''"},
      {R"({"season":"seven"})", "Can not convert String to int: 'seven'"},
      {R"({"season":true})", "Can not convert Boolean to int: 'true'"},
      {R"({"big":1e300})", "Can not convert Float to long: '1E+300'"},
      {R"({"small":256})", "Can not convert Integer to byte: '256'"},
      {R"({"flag":1})", "Can not convert Integer to bool: '1'"},
      {R"({"ratio":"fast"})", "Can not convert String to float: 'fast'"},
  };
  // The whole message is compared, so any change to its wording has to be made here as well.
  for (const Case& c : cases) EXPECT_EQ(ReadError(c.json), c.error) << c.json;
}

// The same input through the text reader and the tree reader.
TEST(JsonTreeRead, DiffersFromTextReader) {
  Kestrix::BaseGame::JsonSerializeOptions lenient;
  // Lets the text reader pass over a class name it does not know. The tree reader is called
  // without options and has no such choice in these tests.
  lenient.ignoreMissedClass = true;
  auto text = [&](const std::string& json, const Kestrix::BaseGame::JsonSerializeOptions* options = nullptr) {
    return Lib()->SerializeFromJsonString<Holder>(json, options);
  };

  // The text reader does not convert a fraction to an int. It stores 0, which replaces the
  // constructed 7.
  EXPECT_EQ(text(R"({"season":2.7})")->season, 0);
  EXPECT_EQ(ReadHolder(R"({"season":2.7})")->season, 3);

  EXPECT_EQ(text(R"({"big":4.0})")->big, 0);
  EXPECT_EQ(ReadHolder(R"({"big":4.0})")->big, 4);

  EXPECT_EQ(text(R"({"ratio":3})")->ratio, 0.0f);
  EXPECT_EQ(ReadHolder(R"({"ratio":3})")->ratio, 3.0f);

  // An empty object yields no record from text but a freshly constructed one from a tree, so a
  // caller of the text reader has to handle null here.
  EXPECT_EQ(text("{}"), nullptr);
  EXPECT_EQ(ReadHolder("{}")->season, 7);

  auto lenientText = text(R"({"leaf":{"s_t":"NoSuchClass","n":1},"season":1})", &lenient);
  ASSERT_NE(lenientText, nullptr);
  // The lenient read loses only the member of unknown class; the surrounding record is still
  // returned.
  EXPECT_EQ(lenientText->leaf, nullptr);
  EXPECT_EQ(ReadError(R"({"leaf":{"s_t":"NoSuchClass","n":1},"season":1})"), "Can't find ClassHierarchyNoSuchClass");

  EXPECT_FALSE(text(R"({"names":null,"season":1})")->names);
  EXPECT_EQ(ReadError(R"({"names":null,"season":1})"), "Try to load 'string', but is not an Dictionary");

  // Here the text reader is the stricter one: an unknown enum name throws, where the tree reader
  // settles for zero.
  EXPECT_THROW(text(R"({"mood":"Furious"})"), SerializableDataException);
  EXPECT_EQ(ReadHolder(R"({"mood":"Furious","season":1})")->mood, treetest::Mood::Calm);

  // The text reader keeps a null element as an entry, so its users must expect null records in the
  // list.
  EXPECT_EQ(text(R"({"leaves":[null]})")->leaves->size(), 1u);
  EXPECT_EQ(ReadHolder(R"({"leaves":[null]})")->leaves->size(), 0u);
}

TEST(JsonTreeRead, TopLevel) {
  // Starts non-null so that the first check shows the output being reset and not merely left
  // alone.
  std::shared_ptr<SerializableDataBase> out = std::make_shared<Holder>();
  EXPECT_TRUE(Lib()->SerializeFromJsonObject(nullptr, typeid(Holder), out));
  EXPECT_EQ(out, nullptr);
  JsonValue null;
  // A missing tree and a JSON null are treated alike: the call succeeds and the result is null.
  EXPECT_TRUE(Lib()->SerializeFromJsonObject(&null, typeid(Holder), out));
  EXPECT_EQ(out, nullptr);
  JsonValue empty = JsonValue::MakeObject();
  EXPECT_FALSE(Lib()->SerializeFromJsonObject(&empty, typeid(treetest::Unregistered), out));
  EXPECT_EQ(out, nullptr);
  JsonValue list = JsonValue::MakeArray();
  // An array where a record is expected throws, in contrast to the unknown class above, which only
  // returns false.
  EXPECT_THROW(Lib()->SerializeFromJsonObject(&list, typeid(Holder), out), SerializableDataException);
}

TEST(JsonTreeRead, DeepNestingIsRefused) {
  // Built by hand: the text parser has a depth limit of its own.
  JsonValue tree = JsonValue::MakeObject();
  // Wraps the tree once per pass, so the result is 300 objects deep. The reader's own limit has to
  // lie below that for the test to pass.
  for (int i = 0; i < 300; ++i) {
    JsonValue outer = JsonValue::MakeObject();
    outer.Set("any", std::move(tree));
    // The member is declared as the common base, so each wrapped level names its class for the
    // reader to go on into it.
    outer.Set("s_t", "TreeHolder");
    tree = std::move(outer);
  }
  std::shared_ptr<SerializableDataBase> out;
  EXPECT_THROW(Lib()->SerializeFromJsonObject(&tree, typeid(Holder), out), SerializableDataException);
}

}  // namespace
