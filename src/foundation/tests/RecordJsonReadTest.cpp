/*
 * Pins how SerializableDataLibrary turns JSON text into records of the test model, and with which
 * message it refuses faulty text. Successful readings mostly go through the fixture: Read parses
 * text for a declared class and casts the result, and ReadEverything wraps bare members in braces
 * for the Everything class. Cases that must throw call the library directly, because Read expects
 * success. Text that sets no known member gives a null record without an error, so several cases
 * add a plain member such as "i":1 just to get a record to look at.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RecordTestModel.h"

using namespace Kestrix::BaseGame;

namespace {

// The test framework builds a new fixture for each test, so the library is set up again from the
// model's declarations and no test sees another's.
class RecordJsonReadTest : public testing::Test {
 protected:
  // Null is a valid answer here and means the text held no record. A record of a class that is not
  // a T also casts to null, but the second check turns that into a failure, so the two are not
  // confused.
  template <class T>
  std::shared_ptr<T> Read(const std::string& text, const JsonSerializeOptions* options = nullptr) {
    std::shared_ptr<SerializableDataBase> record;
    EXPECT_TRUE(lib.SerializeFromJsonString(text, typeid(T), record, options)) << text;
    auto typed = std::dynamic_pointer_cast<T>(record);
    EXPECT_EQ(typed != nullptr, record != nullptr) << text;
    return typed;
  }
  // For members that must give a record: null counts as a failure. A fresh Everything is returned
  // in that case, so the caller can go on dereferencing and the remaining cases of a table still
  // run.
  std::shared_ptr<rt::Everything> ReadEverything(const std::string& members,
                                                 const JsonSerializeOptions* options = nullptr) {
    auto e = Read<rt::Everything>("{" + members + "}", options);
    EXPECT_NE(e, nullptr) << members;
    return e ? e : std::make_shared<rt::Everything>();
  }

  SerializableDataLibrary lib{rt::ModelDeclarations(), false};
  // Turns on both switches that let unknown class names and undefined enumeration values pass;
  // without them these throw.
  JsonSerializeOptions lenient = [] {
    JsonSerializeOptions o;
    o.ignoreMissedClass = true;
    o.ignoreUndefinedEnumType = true;
    return o;
  }();
};

TEST_F(RecordJsonReadTest, BatchExampleReadsBack) {
  auto batch = Read<rt::RunActionParamDTO>(rt::kBatchExampleText);
  ASSERT_NE(batch, nullptr);
  ASSERT_TRUE(batch->actions.has_value());
  ASSERT_EQ(batch->actions->size(), 1u);
  const auto& item = batch->actions->front();
  EXPECT_EQ(item->time, 1546300800);
  EXPECT_EQ(item->sequence_id, 3);
  // The slot is declared with the base action class, so the cast shows that the concrete class was
  // made, not just some action.
  auto action = std::dynamic_pointer_cast<rt::SwitchEpisode>(item->action);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->season, 1);
  EXPECT_EQ(action->episode, 2);
  EXPECT_EQ(action->protocol_version, "default");
  EXPECT_EQ(batch->session_id, "s1");
  EXPECT_FALSE(batch->profile_id.has_value());
  // The same text through the overload that returns the typed record itself instead of filling an
  // output argument.
  auto typed = lib.SerializeFromJsonString<rt::RunActionParamDTO>(std::string(rt::kBatchExampleText));
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->session_id, "s1");
}

// A value of the wrong kind or out of range is no error: the member keeps its constructed value.
// The byte takes 255 but not 256 or -1, and the float takes 3.0 but not 3. Some rows exist to rule
// out wrapping: 4294967296 cut to 32 bits would be 0 as well, but 2147483648 would come out as the
// smallest integer, not 0.
TEST_F(RecordJsonReadTest, ScalarValuesByElementKind) {
  struct Case {
    // Bare members without the outer braces, which ReadEverything adds.
    const char* members;
    std::function<bool(const rt::Everything&)> check;
  } cases[] = {
      {R"("f":3)", [](auto& e) { return e.f == 0; }},
      {R"("f":3.0)", [](auto& e) { return e.f == 3; }},
      {R"("f":2.5e1)", [](auto& e) { return e.f == 25; }},
      {R"("d":0.1)", [](auto& e) { return e.d == 0.1; }},
      {R"("d":"1.5")", [](auto& e) { return e.d == 0; }},
      {R"("i":4294967296)", [](auto& e) { return e.i == 0; }},
      {R"("i":-2147483648)", [](auto& e) { return e.i == INT32_MIN; }},
      {R"("i":2147483648)", [](auto& e) { return e.i == 0; }},
      {R"("i":1.0)", [](auto& e) { return e.i == 0; }},
      {R"("i":"7")", [](auto& e) { return e.i == 0; }},
      {R"("l":4.0)", [](auto& e) { return e.l == 0; }},
      {R"("l":-9223372036854775808)", [](auto& e) { return e.l == INT64_MIN; }},
      {R"("l":9223372036854775808)", [](auto& e) { return e.l == 0; }},
      {R"("by":255)", [](auto& e) { return e.by == 255; }},
      {R"("by":256)", [](auto& e) { return e.by == 0; }},
      {R"("by":-1)", [](auto& e) { return e.by == 0; }},
      {R"("b":true)", [](auto& e) { return e.b; }},
      {R"("b":1)", [](auto& e) { return !e.b; }},
      {R"("s":"x")", [](auto& e) { return e.s == "x"; }},
      {R"("s":"")", [](auto& e) { return e.s == ""; }},
      {R"("s":5)", [](auto& e) { return !e.s; }},
      {R"("s":null)", [](auto& e) { return !e.s; }},
      // Strings shaped like dates stay strings.
      {R"("s":"2019-05-01T10:00:00Z")", [](auto& e) { return e.s == "2019-05-01T10:00:00Z"; }},
      // ...so an unknown key holding one is skipped like any other text, not a failed reading.
      {R"("sentAt":"2019-05-01T10:00:00Z","i":1)", [](auto& e) { return e.i == 1; }},
      {R"("s":"a\nb\"\u00e9\ud83d\ude00")", [](auto& e) { return e.s == "a\nb\"\xC3\xA9\xF0\x9F\x98\x80"; }},
      // A scalar given an object or array: skipped whole, the next member still read.
      {R"("s":{"x":[1,{"y":2}]},"i":5)", [](auto& e) { return !e.s && e.i == 5; }},
      {R"("i":[1,2],"b":true)", [](auto& e) { return e.i == 0 && e.b; }},
      // Members missing from the text keep their constructed values; u16 has no kind.
      {R"("u16":{"deep":[1]},"i":1)", [](auto& e) { return e.u16 == 0 && e.i == 1 && !e.s; }},
      {R"("small":null,"i":1)", [](auto& e) { return !e.small && e.i == 1; }},
      {R"("small":{"n":2,"next":{"n":3}})",
       [](auto& e) { return e.small && e.small->n == 2 && e.small->next && e.small->next->n == 3; }},
      {R"("small":{},"i":1)", [](auto& e) { return !e.small && e.i == 1; }},
      {R"("byId":{"-5":"neg","7":null})",
       [](auto& e) { return e.byId && e.byId->size() == 2 && *e.byId->Find(-5) == "neg" && !*e.byId->Find(7); }},
  };
  for (const Case& c : cases) {
    auto e = ReadEverything(c.members);
    EXPECT_TRUE(c.check(*e)) << c.members;
  }
}

// A missing key and an explicit null both leave a list or map as none, while [] and {} make an
// empty one. Code that treats none and empty alike would lose this difference when the record is
// written again.
TEST_F(RecordJsonReadTest, ListsAndMapsKeepNoneApartFromEmpty) {
  auto e = ReadEverything(R"("i":1,"ai":[],"as":[null,"",null],"asmall":[null,{"n":1}],"hs":{"k":null},"hi":{})");
  ASSERT_TRUE(e->ai && e->as && e->asmall && e->hs && e->hi);
  EXPECT_TRUE(e->ai->empty());
  // Null and the empty string stay different elements, and nulls keep their place in the list.
  EXPECT_EQ(*e->as, (std::vector<Nullable<std::string>>{std::nullopt, std::string(), std::nullopt}));
  ASSERT_EQ(e->asmall->size(), 2u);
  // A null element still takes a slot, so the object after it stays at index 1.
  EXPECT_EQ((*e->asmall)[0], nullptr);
  EXPECT_EQ((*e->asmall)[1]->n, 1);
  // Find answers a pointer to the stored value: the key is present here and its value is none,
  // which is not the same as a missing key.
  EXPECT_FALSE(e->hs->Find("k")->has_value());
  EXPECT_TRUE(e->hi->empty());
  EXPECT_FALSE(e->al.has_value());

  auto nulls = ReadEverything(R"("i":1,"ai":null,"hi":null)");
  EXPECT_FALSE(nulls->ai.has_value());
  EXPECT_FALSE(nulls->hi.has_value());
}

TEST_F(RecordJsonReadTest, RecordsThatReadAsNone) {
  // Reserved keys and unknown keys do not count as content, even when s_t names a known class, and
  // neither does blank text.
  for (const char* text : {"{}", R"({"s_t":"SmallDerived"})", R"({"_id":1})", R"({"unknown":{"a":[1]}})", "  ", ""}) {
    EXPECT_EQ(Read<rt::Small>(text), nullptr) << text;
  }
  // The output starts with a record in it, so the null afterwards shows that reading none clears
  // it and does not leave the old one behind.
  std::shared_ptr<SerializableDataBase> record = std::make_shared<rt::Small>();
  EXPECT_TRUE(lib.SerializeFromJsonString(std::nullopt, typeid(rt::Small), record));
  EXPECT_EQ(record, nullptr);
}

// The text is read where it lies: a view into a larger buffer reads only
// its own bytes, whatever follows them, and a null pointer is no text.
TEST_F(RecordJsonReadTest, TextIsReadInPlaceFromAnyForm) {
  const std::string buffer = R"({"n":7,"next":{"n":8}}{"n":9})";
  // The first closing brace, at offset 20, belongs to the inner object. Adding 2 gives a length of
  // 22, which takes in the outer brace at offset 21 and stops just before the second record.
  const std::string_view first(buffer.data(), buffer.find('}') + 2);
  struct Case {
    const char* name;
    SerializableDataLibrary::JsonTextInput input;
    int n;  // 0: none
  };
  // Named objects rather than temporaries, so that the text outlives the inputs built from it and
  // is still there when the loop reads it.
  const std::string copy(first);
  const Nullable<std::string> held = copy;
  const Case cases[] = {
      {"view into a buffer", first, 7},
      {"std::string", copy, 7},
      {"Nullable", held, 7},
      {"none Nullable", Nullable<std::string>(), 0},
      {"null pointer", static_cast<const char*>(nullptr), 0},
      {"literal", R"({"n":9})", 9},
  };
  for (const Case& c : cases) {
    std::shared_ptr<SerializableDataBase> record;
    EXPECT_TRUE(lib.SerializeFromJsonString(c.input, typeid(rt::Small), record)) << c.name;
    auto small = std::dynamic_pointer_cast<rt::Small>(record);
    // No record is mapped to 0, the table's mark for none.
    EXPECT_EQ(small ? small->n : 0, c.n) << c.name;
    if (c.n == 7) {
      ASSERT_NE(small->next, nullptr) << c.name;
      EXPECT_EQ(small->next->n, 8) << c.name;
    }
  }
  // The rest of the buffer is more text after the record.
  std::shared_ptr<SerializableDataBase> record;
  EXPECT_THROW(lib.SerializeFromJsonString(std::string_view(buffer), typeid(rt::Small), record),
               SerializableDataException);
}

TEST_F(RecordJsonReadTest, ReservedKeysAndClassNames) {
  // The reserved "_id" is skipped together with its nested value, and the member after it is still
  // read.
  auto episode = Read<rt::SwitchEpisode>(R"({"_id":{"$oid":["x"]},"season":1})");
  ASSERT_NE(episode, nullptr);
  EXPECT_EQ(episode->season, 1);

  // "s_t" before the first member picks the derived class.
  auto derived = std::dynamic_pointer_cast<rt::SmallDerived>(Read<rt::Small>(R"({"s_t":"SmallDerived","tag":"t","n":2})"));
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->tag, "t");
  EXPECT_EQ(derived->n, 2);

  // After the first member it is too late: the record keeps its class and the
  // derived class's keys are unknown to it.
  auto late = Read<rt::Small>(R"({"n":2,"s_t":"SmallDerived","tag":"t"})");
  ASSERT_NE(late, nullptr);
  // typeid gives the class of the actual object only through a reference to a polymorphic type,
  // hence the base reference.
  const SerializableDataBase& lateRecord = *late;
  EXPECT_EQ(typeid(lateRecord), typeid(rt::Small));
  EXPECT_EQ(late->n, 2);

  // A class that does not derive from the declared one is ignored; so is an empty name.
  for (const char* text : {R"({"s_t":"ActionItem","n":4})", R"({"s_t":"","n":4})", R"({"s_t":null,"n":4})"}) {
    auto small = Read<rt::Small>(text);
    ASSERT_NE(small, nullptr) << text;
    const SerializableDataBase& smallRecord = *small;
    EXPECT_EQ(typeid(smallRecord), typeid(rt::Small)) << text;
    EXPECT_EQ(small->n, 4) << text;
  }

  // An abstract declared class named by "s_t" in an action slot.
  auto item = Read<rt::ActionItem>(R"({"action":{"s_t":"SwitchEpisode","episode":5},"time":9})");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<rt::SwitchEpisode>(item->action)->episode, 5);
  EXPECT_EQ(item->time, 9);
}

TEST_F(RecordJsonReadTest, UnknownClassNamesUnderLenientOptions) {
  // The unknown action is skipped as a whole, nested array included, and reading goes on behind
  // it: time is still 9.
  auto item = Read<rt::ActionItem>(R"({"action":{"s_t":"FutureAction","season":1,"x":[{}]},"time":9})", &lenient);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->action, nullptr);
  EXPECT_EQ(item->time, 9);
  // Unknown after the first member: the members read so far are kept, the rest skipped.
  auto small = Read<rt::Small>(R"({"n":3,"s_t":"Nope","next":{"n":1}})", &lenient);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->n, 3);
  EXPECT_EQ(small->next, nullptr);
}

// channel is read by name and channelInt by integer. Names joined by commas are combined bit by
// bit, so "Player, Social" gives 3, and digits in quotes count as a value. A token of the wrong
// kind leaves channel alone, as 2 does, but an unknown name or an undefined integer such as 9 is
// an error unless the options are lenient. An integer too large for 32 bits is ignored, not
// refused.
TEST_F(RecordJsonReadTest, EnumerationsByNameAndByInteger) {
  struct Case {
    const char* members;
    bool lenientOnly;  // fails under the default options
    // Null means the row must throw under the lenient options as well.
    std::function<bool(const rt::Everything&)> check;
  } cases[] = {
      {R"("channel":"OrderPlayer")", false, [](auto& e) { return e.channel == rt::Channel::OrderPlayer; }},
      {R"("channel":"PlayerProgression")", false, [](auto& e) { return static_cast<int>(e.channel) == 1; }},
      {R"("channel":"7")", false, [](auto& e) { return e.channel == rt::Channel::Friend; }},
      {R"("channel":"42")", false, [](auto& e) { return static_cast<int>(e.channel) == 42; }},
      {R"("channel":"Player, Social")", false, [](auto& e) { return static_cast<int>(e.channel) == 3; }},
      {R"("channel":"",)" R"("i":1)", false, [](auto& e) { return e.channel == rt::Channel::None && e.i == 1; }},
      {R"("channel":2)", false, [](auto& e) { return e.channel == rt::Channel::None; }},
      {R"("channel":"Nope")", true, [](auto& e) { return e.channel == rt::Channel::None; }},
      {R"("channel":"player")", true, [](auto& e) { return e.channel == rt::Channel::None; }},
      {R"("channelInt":2)", false, [](auto& e) { return e.channelInt == rt::Channel::Player; }},
      {R"("channelInt":4294967296)", false, [](auto& e) { return e.channelInt == rt::Channel::None; }},
      {R"("channelInt":"Player")", true, [](auto& e) { return e.channelInt == rt::Channel::None; }},
      {R"("channelInt":9)", true, [](auto& e) { return e.channelInt == rt::Channel::None; }},
      // Flag enumerations take any integer in mode Auto, and names in AsString.
      {R"("access":99)", false, [](auto& e) { return static_cast<int>(e.access) == 99; }},
      {R"("accessText":"Read, Admin")", false, [](auto& e) { return static_cast<int>(e.accessText) == 5; }},
      {R"("achannel":["Max","Nope"])", true, nullptr},  // none in a list of enumerations fails even leniently
  };
  for (const Case& c : cases) {
    // Built here because the throwing calls go straight to the library and do not pass through
    // ReadEverything.
    std::string text = std::string("{") + c.members + "}";
    std::shared_ptr<SerializableDataBase> record;
    // Such a row is read twice: it must throw under the default options and then give the checked
    // value under the lenient ones.
    if (c.lenientOnly) {
      EXPECT_THROW(lib.SerializeFromJsonString(text, typeid(rt::Everything), record), SerializableDataException)
          << text;
    }
    if (!c.check) {
      EXPECT_THROW(lib.SerializeFromJsonString(text, typeid(rt::Everything), record, &lenient),
                   SerializableDataException)
          << text;
      continue;
    }
    auto e = ReadEverything(c.members, c.lenientOnly ? &lenient : nullptr);
    EXPECT_TRUE(c.check(*e)) << text;
  }
}

// Text of version 2 gets neither since3 nor until2: the first comes in later, and the limit of the
// second does not include version 2 itself. Text without "s_v" counts as version 1, so until2 is
// read there.
TEST_F(RecordJsonReadTest, VersionsAndAvailability) {
  auto v = Read<rt::Versioned>(R"({"s_v":2,"always":1,"since3":2,"until2":3})");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->always, 1);
  EXPECT_EQ(v->since3, 0);
  EXPECT_EQ(v->until2, 0);
  auto old = Read<rt::Versioned>(R"({"always":1,"until2":3})");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->until2, 3);
}

TEST_F(RecordJsonReadTest, UpgradeFunctionsRunFromTheStoredVersion) {
  // Declared before the library because the upgrade functions stored in it hold a reference to
  // this list.
  std::vector<int32_t> calls;
  SerializableDataClassAttribute v3;
  v3.SetNowVersion(3);
  auto declaration = MakeClassDeclaration<rt::Versioned>("rt::Versioned", [&](ClassDeclaration<rt::Versioned>& c) {
    c.Attribute(v3);
    c.Field(SerializableDataFieldAttribute("always"), "always", &rt::Versioned::always);
    // Upgrades run after the members are read and are handed the version they start from. With
    // "always":2 in version 1, this step makes 20 of it and the next one 21; the other order would
    // give 30.
    c.Upgrade(1, [&](int32_t from, std::shared_ptr<SerializableDataBase>& r) {
      calls.push_back(from);
      std::static_pointer_cast<rt::Versioned>(r)->always *= 10;
    });
    // The record is passed as a reference to its pointer, so a step may put a new object in its
    // place, and that object is what the caller receives.
    c.Upgrade(2, [&](int32_t from, std::shared_ptr<SerializableDataBase>& r) {
      calls.push_back(from);
      auto replaced = std::make_shared<rt::Versioned>();
      replaced->always = std::static_pointer_cast<rt::Versioned>(r)->always + 1;
      r = replaced;
    });
  });
  SerializableDataLibrary versioned({declaration}, false);
  auto fromOne = versioned.SerializeFromJsonString<rt::Versioned>(std::string(R"({"always":2})"));
  ASSERT_NE(fromOne, nullptr);
  EXPECT_EQ(fromOne->always, 21);
  EXPECT_EQ(calls, (std::vector<int32_t>{1, 2}));
  calls.clear();
  // Stored version 2 skips the first step, so 2 becomes 3 and only the second function is called.
  auto fromTwo = versioned.SerializeFromJsonString<rt::Versioned>(std::string(R"({"s_v":2,"always":2})"));
  EXPECT_EQ(fromTwo->always, 3);
  EXPECT_EQ(calls, (std::vector<int32_t>{2}));
}

// Messages are compared whole, line and position included. The position is the column of the last
// character of the token just read, counted from 1 on each line: in {"s_v":2} the 2 is the eighth
// character, and in {"s_t":"Nope"} the closing quote is the thirteenth. A change in when a check
// is made therefore moves the number and fails the row.
TEST_F(RecordJsonReadTest, ErrorsCarryTheirTextLineAndPosition) {
  struct Case {
    std::type_index declared;
    const char* text;
    const char* message;
  } cases[] = {
      {typeid(rt::SwitchEpisode), "[1]",
       "caught exception: Try to load 'SwitchEpisode', but is not an object, line number: 1, position: 1"},
      {typeid(rt::Small), "{\n  \"\": 1}", "caught exception: property name can't be null or empty, line number: 2, position: 4"},
      {typeid(rt::Small), R"({"s_t":"Nope"})", "caught exception: Can't find ClassHierarchy: 'Nope', line number: 1, position: 13"},
      {typeid(rt::Small), R"({"s_v":"2"})",
       "caught exception: failed to read version information as Int: Could not convert to integer: 2., line number: 1, "
       "position: 10"},
      {typeid(rt::Small), R"({"s_v":2})", "caught exception: Version is newer than current class define, line number: 1, position: 8"},
      {typeid(rt::BaseAction), R"({"protocol_version":"x"})",
       "caught exception: Can't create CreateInstance: 'rt::BaseAction', exception: Cannot create an abstract class., "
       "line number: 1, position: 23"},
      // The value of the first member is read before the record is made: its
      // own fault comes first.
      {typeid(rt::BaseAction), R"({"protocol_version":[1,}})",
       "caught exception: Invalid value. Line 1, position 24., line number: 1, position: 24"},
      {typeid(rt::ActionItem), R"({"action":5})",
       "caught exception: serialize object failed, declared type: 'BaseAction' not match with 'Integer' has been "
       "detected, line number: 1, position: 11"},
      {typeid(rt::ActionItem), R"({"action":[]})",
       "caught exception: serialize object failed, declared type: 'BaseAction' not match with 'StartArray' has been "
       "detected, line number: 1, position: 11"},
      {typeid(rt::Everything), R"({"channel":"Nope"})",
       "caught exception: enum convert failed: 'Nope' exception: Requested value 'Nope' was not found., line number: "
       "1, position: 17"},
      {typeid(rt::Everything), R"({"channelInt":9})",
       "caught exception: enum convert failed: '9' exception: enum value has not been defined, enum type: rt::Channel, "
       "line number: 1, position: 15"},
      {typeid(rt::RunActionParamDTO), R"({"actions":{}})",
       "caught exception: Try to load field: 'actions' with array type: 'ActionItem', but is not an Array, line "
       "number: 1, position: 12"},
      {typeid(rt::Everything), R"({"ai":5})",
       "caught exception: Try to load field: 'ai' with array type: 'int', but is not an Array, line number: 1, "
       "position: 7"},
      {typeid(rt::Everything), R"({"hi":[]})",
       "caught exception: Try to load 'int', but is not an Dictionary, line number: 1, position: 7"},
      {typeid(rt::Everything), R"({"hi":{"":1}})",
       "caught exception: key in dictionary can't be null or empty, line number: 1, position: 9"},
      {typeid(rt::Everything), R"({"hi":{"a":1,"a":2}})",
       "caught exception: An item with the same key has already been added. Key: a, line number: 1, position: 16"},
      {typeid(rt::Everything), R"({"byId":{"x":"y"}})",
       "caught exception: key in dictionary is not a 32-bit integer: 'x', line number: 1, position: 12"},
      {typeid(rt::Everything), R"({"ai":[1,null]})",
       "caught exception: null can't be added to field: 'ai' with array type: 'int', line number: 1, position: 13"},
      {typeid(rt::Everything), R"({"hb":{"k":"yes"}})",
       "caught exception: null can't be added to dictionary: 'hb' of type: 'bool', line number: 1, position: 16"},
  };
  for (const Case& c : cases) {
    // Starts with a record in it, so the last check of the loop shows that a failed reading leaves
    // null and not the old object or a half-read one.
    std::shared_ptr<SerializableDataBase> record = std::make_shared<rt::Small>();
    try {
      lib.SerializeFromJsonString(std::string(c.text), c.declared, record);
      // Adds a failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << c.text << ": no error";
    } catch (const SerializableDataException& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
    EXPECT_EQ(record, nullptr) << c.text;
  }
}

TEST_F(RecordJsonReadTest, MalformedTextAndUnknownClassesAreRefusedCleanly) {
  std::shared_ptr<SerializableDataBase> record;
  try {
    lib.SerializeFromJsonString(std::string("{\"n\":1"), typeid(rt::Small), record);
    ADD_FAILURE() << "truncated text read";
  } catch (const SerializableDataException& e) {
    EXPECT_EQ(e.LineNumber(), 1);
    // Searching backwards from offset 0 can match only at the start, so this tests for the prefix.
    // Faults in the JSON itself are thus reported in the same form as faults found by the record
    // reader.
    EXPECT_EQ(std::string(e.what()).rfind("caught exception: ", 0), 0u) << e.what();
  }
  // In turn a missing value, a comma with nothing after it, an unclosed outer object, a cut-off
  // null and a byte that is not valid UTF-8.
  for (const char* text : {"{\"n\":}", "{\"n\":1,}", "{\"next\":{\"n\":1}", "nul", "{\"s\":\"\xFF\"}"})
    EXPECT_THROW(lib.SerializeFromJsonString(std::string(text), typeid(rt::Everything), record),
                 SerializableDataException)
        << text;

  // Text after the root record is part of no record.
  for (const char* text : {"{\"n\":1}x", "{\"n\":1}{\"n\":2}", "{\"n\":1} 1", "{\"n\":1}]", "{\"n\":1}\n,"}) {
    // Filled again in each round, because the failed reading before it left null.
    record = std::make_shared<rt::Small>();
    EXPECT_THROW(lib.SerializeFromJsonString(std::string(text), typeid(rt::Small), record), SerializableDataException)
        << text;
    EXPECT_EQ(record, nullptr) << text;
  }
  // White space after the root record is the one thing allowed there.
  EXPECT_EQ(Read<rt::Small>("{\"n\":1} \r\n\t")->n, 1);

  try {
    lib.SerializeFromJsonString(std::string("{}"), typeid(rt::SmallUndeclared), record);
    ADD_FAILURE() << "undeclared class read";
  } catch (const SerializableDataException& e) {
    // This message has neither the common prefix nor a line and position, because the fault lies
    // in the declared class and not in the text.
    EXPECT_EQ(std::string(e.what()), "can't get data class hierarchy for type: rt::SmallUndeclared");
  }
}

// The text is well formed, so depth alone is the fault. Throwing matters because a reader that
// calls itself for each level could run out of stack on such input, and that can't be caught.
TEST_F(RecordJsonReadTest, DeepNestingIsAnErrorNotACrash) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += R"({"next":)";
  text += "null";
  for (int i = 0; i < 100000; ++i) text += "}";
  std::shared_ptr<SerializableDataBase> record;
  EXPECT_THROW(lib.SerializeFromJsonString(text, typeid(rt::Small), record), SerializableDataException);

  std::string ok;
  // A depth of 200 must still be read, which keeps the limit from being set too low for real
  // records.
  for (int i = 0; i < 200; ++i) ok += R"({"n":1,"next":)";
  ok += "null";
  for (int i = 0; i < 200; ++i) ok += "}";
  auto chain = lib.SerializeFromJsonString<rt::Small>(ok);
  int depth = 0;
  // Counts the records along next; the innermost null ends the chain, so 200 opened objects give
  // 200 records.
  for (auto p = chain; p; p = p->next) ++depth;
  EXPECT_EQ(depth, 200);
}

}  // namespace
