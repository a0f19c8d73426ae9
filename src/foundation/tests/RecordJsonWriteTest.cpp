/*
 * Pins the exact JSON text that hand-built records produce. The fixture owns one library made from
 * the model's declarations, and its two helpers write a record in the plain form or in the auto
 * form, which puts the class name first. The tests go from whole records through class names,
 * element kinds, number texts and versions to indentation and nesting depth. Expected texts are
 * compared literally, so member order and spacing count as well as values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordTestModel.h"

using namespace Kestrix::BaseGame;

namespace {

class RecordJsonWriteTest : public testing::Test {
 protected:
  std::string Plain(const std::shared_ptr<const SerializableDataBase>& record) {
    Nullable<std::string> text;
    EXPECT_TRUE(lib.SerializeToJsonString(record, text));
    return text.value_or("<none>");
  }
  std::string Auto(const std::shared_ptr<const SerializableDataBase>& record) {
    Nullable<std::string> text;
    EXPECT_TRUE(lib.SerializeToJsonStringAuto(record, text));
    return text.value_or("<none>");
  }

  SerializableDataLibrary lib{rt::ModelDeclarations(), false};
};

TEST_F(RecordJsonWriteTest, BatchExampleInPlainAndAutoForm) {
  auto batch = rt::BatchExample();
  EXPECT_EQ(Plain(batch), rt::kBatchExampleText);
  // Adding 1 skips the opening brace of the plain text, because the expected prefix already brings
  // its own. The auto form is thus the plain one with s_t inserted as first member.
  EXPECT_EQ(Auto(batch), std::string(R"({"s_t":"RunActionParamDTO",)") + (rt::kBatchExampleText + 1));
}

TEST_F(RecordJsonWriteTest, NoneAndEmptyRecordsAtTheTopLevel) {
  // The stale value shows that the call overwrites its output. A null record succeeds in both
  // forms, but plain leaves no text while auto gives an empty one.
  Nullable<std::string> text = "stale";
  EXPECT_TRUE(lib.SerializeToJsonString(nullptr, text));
  EXPECT_FALSE(text.has_value());
  text = "stale";
  EXPECT_TRUE(lib.SerializeToJsonStringAuto(nullptr, text));
  EXPECT_EQ(text, "");

  auto undeclared = std::make_shared<rt::SmallUndeclared>();
  text = "stale";
  // An undeclared class at the top level fails in the plain form and clears the text, whereas the
  // auto form succeeds with an empty object.
  EXPECT_FALSE(lib.SerializeToJsonString(undeclared, text));
  EXPECT_FALSE(text.has_value());
  EXPECT_EQ(Auto(undeclared), "{}");
}

// A slot needs the name when the value's class differs from the slot's own. An undeclared class
// gets no name: in the Small slot it is written with Small's members, and in the object slot it
// comes out as {}.
TEST_F(RecordJsonWriteTest, ClassNameWrittenExactlyWhereTheSlotNeedsIt) {
  auto small = std::make_shared<rt::Small>();
  small->n = 1;
  auto derived = std::make_shared<rt::SmallDerived>();
  derived->n = 2;
  derived->tag = "t";
  auto undeclared = std::make_shared<rt::SmallUndeclared>();
  undeclared->n = 3;

  struct Case {
    const char* name;
    std::shared_ptr<rt::Small> value;
    bool inAny;  // held by the "object" member instead of the Small one
    const char* expected;
  } cases[] = {
      {"the declared class itself", small, false, R"({"n":1,"next":null})"},
      {"a derived class", derived, false, R"({"s_t":"SmallDerived","tag":"t","n":2,"next":null})"},
      {"an undeclared derived class", undeclared, false, R"({"n":3,"next":null})"},
      {"object slot, declared class", small, true, R"({"s_t":"Small","n":1,"next":null})"},
      {"object slot, derived class", derived, true, R"({"s_t":"SmallDerived","tag":"t","n":2,"next":null})"},
      {"object slot, undeclared class", undeclared, true, R"({})"},
  };
  for (const Case& c : cases) {
    auto holder = std::make_shared<rt::Small>();
    auto record = std::make_shared<rt::Everything>();
    if (c.inAny)
      record->any = c.value;
    else
      record->small = c.value;
    std::string text = Plain(record);
    // The opening quote is part of the key, so "small" can't match inside "asmall".
    std::string key = c.inAny ? R"("any":)" : R"("small":)";
    size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << c.name;
    EXPECT_EQ(text.substr(at + key.size(), std::string(c.expected).size()), c.expected) << c.name;
  }
  EXPECT_EQ(Auto(derived), R"({"s_t":"SmallDerived","tag":"t","n":2,"next":null})");
}

TEST_F(RecordJsonWriteTest, EveryElementKindAndShape) {
  auto e = std::make_shared<rt::Everything>();
  e->i = std::numeric_limits<int32_t>::min();
  e->l = std::numeric_limits<int64_t>::max();
  e->by = 255;
  e->b = true;
  e->f = 3;
  e->d = 0.1;
  e->s = "say \"hi\"\n\t\\ \x01 \xF0\x9F\x98\x80";
  e->channel = rt::Channel::OrderPlayer;
  e->channelInt = rt::Channel::Player;
  e->access = static_cast<rt::Access>(3);
  e->accessText = static_cast<rt::Access>(5);
  e->ai.emplace({1, -2});
  e->as = std::vector<Nullable<std::string>>{std::string(""), std::nullopt};
  e->achannel.emplace({rt::Channel::Max, static_cast<rt::Channel>(42)});
  e->asmall = std::vector<std::shared_ptr<rt::Small>>{nullptr, std::make_shared<rt::Small>()};
  // An empty list is written as [], while lists and maps left without a value, such as al, don't
  // appear in the text at all. Null records differ again: small and any are written as null.
  e->af.emplace();
  e->hi.emplace();
  // Added as b, then a, to show that maps are written in insertion order and not sorted.
  e->hi->Add("b", 2);
  e->hi->Add("a", 1);
  e->hs.emplace();
  e->hs->Add("k", std::nullopt);
  e->haccessText.emplace();
  e->haccessText->Add("x", rt::Access::None);
  e->byId.emplace();
  e->byId->Add(-5, std::string("neg"));
  e->byId->Add(7, std::string("seven"));
  // Has no counterpart in the expected text, which ends with byId: the member is not written even
  // when set.
  e->u16 = 9;
  // Raw literals hold the JSON escapes as they appear in the text. The four emoji bytes sit in an
  // ordinary literal between them, because a raw one would not turn \x into bytes. Flags 5 = 1 | 4
  // become two names, and the undefined channel 42 becomes quoted digits.
  EXPECT_EQ(Plain(e),
            R"({"i":-2147483648,"l":9223372036854775807,"by":255,"b":true,"f":3.0,"d":0.1,)"
            R"("s":"say \"hi\"\n\t\\ \u0001 )" "\xF0\x9F\x98\x80" R"(",)"
            R"("channel":"OrderPlayer","channelInt":2,"access":3,"accessText":"Read, Admin",)"
            R"("small":null,"any":null,)"
            R"("ai":[1,-2],"af":[],"as":["",null],"achannel":["Max","42"],)"
            R"("asmall":[null,{"n":0,"next":null}],)"
            R"("hi":{"b":2,"a":1},"hs":{"k":null},"haccessText":{"x":"None"},)"
            R"("byId":{"-5":"neg","7":"seven"}})");
}

// Whole numbers gain ".0" unless they use an exponent. Float and double switch to exponents at
// different sizes: 1e9 is 1E+09 as a float but 1000000000.0 as a double. Widening 0.1f exposes its
// rounding error in the d text, and NaN and the infinities become strings.
TEST_F(RecordJsonWriteTest, NumberTexts) {
  struct Case {
    float f;
    double d;
    const char* expected;
  } cases[] = {
      {2, 2, R"("f":2.0,"d":2.0)"},
      {0.5f, 0.5, R"("f":0.5,"d":0.5)"},
      {1234567, 1234567, R"("f":1234567.0,"d":1234567.0)"},
      {1e9f, 1e9, R"("f":1E+09,"d":1000000000.0)"},
      {0.0001f, 0.0001, R"("f":0.0001,"d":0.0001)"},
      {0.00001f, 0.00001, R"("f":1E-05,"d":1E-05)"},
      {0.1f, 0.1f, R"("f":0.1,"d":0.100000001490116)"},
      {std::nanf(""), std::numeric_limits<double>::infinity(), R"("f":"NaN","d":"Infinity")"},
      {-std::numeric_limits<float>::infinity(), -1.5, R"("f":"-Infinity","d":-1.5)"},
  };
  for (const Case& c : cases) {
    auto e = std::make_shared<rt::Everything>();
    e->f = c.f;
    e->d = c.d;
    std::string text = Plain(e);
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.expected << " in " << text;
  }
}

TEST_F(RecordJsonWriteTest, VersionAndMemberAvailability) {
  auto v = std::make_shared<rt::Versioned>();
  // All three members are non-zero, so a missing one was left out because of the version, 2 here,
  // and not for holding a default.
  v->always = 1;
  v->since3 = 2;
  v->until2 = 3;
  EXPECT_EQ(Plain(v), R"({"s_v":2,"always":1})");
  EXPECT_EQ(Auto(v), R"({"s_t":"Versioned","s_v":2,"always":1})");
}

TEST_F(RecordJsonWriteTest, IndentedForm) {
  auto small = std::make_shared<rt::Small>();
  small->n = 4;
  auto e = std::make_shared<rt::Everything>();
  e->ai.emplace({1});
  e->asmall.emplace({small});
  JsonSerializeOptions pretty;
  pretty.prettyOutput = true;
  Nullable<std::string> text;
  ASSERT_TRUE(lib.SerializeToJsonString(e->asmall->front(), text, &pretty));
  // Two spaces per level, a space after each colon and no line break at the end.
  EXPECT_EQ(*text, "{\n  \"n\": 4,\n  \"next\": null\n}");
}

TEST_F(RecordJsonWriteTest, CyclicRecordsAreRefusedInsteadOfOverflowingTheStack) {
  auto a = std::make_shared<rt::Small>();
  // The record now owns itself through next, so a writer without a depth limit would never reach
  // an end.
  a->next = a;
  Nullable<std::string> text;
  EXPECT_THROW(lib.SerializeToJsonString(a, text), SerializableDataException);
  a->next = nullptr;  // break the cycle so the record is freed

  // 256 levels are fine.
  auto head = std::make_shared<rt::Small>();
  auto tail = head;
  // Starts at 1 because head is already the first level, which makes the chain exactly
  // MaxRecordDepth records long. The assignment runs right to left: the new record is linked
  // behind tail, then tail moves on to it.
  for (int i = 1; i < SerializableDataLibrary::MaxRecordDepth; ++i) tail = tail->next = std::make_shared<rt::Small>();
  EXPECT_TRUE(lib.SerializeToJsonString(head, text));
}

}  // namespace
