// The record reader's one-pass fast path against the token reader on texts
// off the writer's shape: keys out of order or escaped, white space, keys
// the class lacks with any value, "s_t" and "s_v" anywhere, every element
// kind given every kind of value, numbers at the edges of their ranges,
// escapes, malformed text and deep nesting. Each reads to the same record,
// none or error (with its line and position) on both, strictly and leniently.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "RecordTestModel.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/records/SerializableDataException.h"
#include "foundation/records/SerializableDataLibrary.h"

using namespace Kestrix::BaseGame;

namespace {

// Reduces one read to a string that can be compared: "error " and the message, "none", or "record
// " and the record written back as text. The line and position are part of the message, so two
// readers that fail at different places give different outcomes. The options steer the read alone;
// the writing back is the same for all outcomes.
std::string Outcome(const SerializableDataLibrary& lib, const std::string& text, std::type_index declared,
                    const JsonSerializeOptions* options) {
  // Starts out null, so a read that returns without making a record is told apart from one that
  // makes an empty one.
  std::shared_ptr<SerializableDataBase> record;
  try {
    lib.SerializeFromJsonString(text, declared, record, options);
  } catch (const std::exception& e) {
    return std::string("error ") + e.what();
  }
  if (!record) return "none";
  Nullable<std::string> written;
  lib.SerializeToJsonStringAuto(record.get(), written);
  // If the writer gives no text, the outcome is "record " with nothing after it, which still
  // differs from "none".
  return "record " + written.value_or("");
}

// One text and the class it is read as; the name serves to tell the row in a failure message.
struct Case {
  const char* name;
  std::type_index declared;
  // A std::string and not a C string, because a row may hold a NUL byte: the row with NUL after
  // the record is 8 bytes long, seven of JSON and the NUL, and a C string would end at seven.
  std::string text;
};

// Gives all the openings and then all the closings with nothing between them: "[" and "]" at depth
// 3 give [[[]]]. The pair must match for the value to be well formed.
std::string Nested(const std::string& open, const std::string& close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// Gives exactly depth objects, each held in the one before it, with null for the innermost next:
// depth 2 gives {"n":1,"next":{"n":1,"next":null}}. Unlike a skipped value, each level here is a
// record that the reader has to make.
std::string NestedSmall(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"n":1,"next":)";
  s += "null";
  for (int i = 0; i < depth; ++i) s += "}";
  return s;
}

// Checks agreement and not a fixed answer: a row passes when both readers fail with the same
// message just as when both give the same record. A new row therefore needs no expected result,
// but a mistake that both readers share does not show here.
TEST(RecordTextFastPathTest, TextsOffTheWritersShapeReadAsTheTokenReaderReadsThem) {
  // One library serves both readers, so a difference can't come from the class declarations.
  SerializableDataLibrary lib{rt::ModelDeclarations(), false};
  JsonSerializeOptions lenient;
  lenient.ignoreMissedClass = true;
  lenient.ignoreUndefinedEnumType = true;
  const std::type_index E = typeid(rt::Everything), S = typeid(rt::Small), D = typeid(rt::SmallDerived);
  const std::vector<Case> cases = {
      {"members out of order", E, R"({"s":"x","i":5,"l":-7,"b":true})"},
      {"white space everywhere", E, " \t{ \"i\" : 5 ,\r\n \"s\" : \"a\" , \"ai\" : [ 1 , 2 ] , \"hi\" : { \"k\" : 3 } }\n"},
      {"escaped key", E, R"({"\u0069":5,"\u0073":"t"})"},
      {"key not ASCII", E, "{\"\xC3\xA9\":1,\"i\":2}"},
      {"unknown key with nested value", E, R"({"zz":{"a":[1,{"b":null}],"c":"\n","d":-1.5e3},"i":3})"},
      {"_id first", E, R"({"_id":{"x":[1]},"i":4})"},
      {"repeated member", E, R"({"i":1,"i":2})"},
      {"s_t naming a derived class", S, R"({"s_t":"SmallDerived","n":1,"tag":"t"})"},
      {"s_t after a member", S, R"({"n":1,"s_t":"SmallDerived","tag":"t"})"},
      {"s_t naming a base class", D, R"({"s_t":"Small","n":1,"tag":"t"})"},
      {"s_t unknown", S, R"({"s_t":"Nowhere","n":1,"next":{"n":2}})"},
      {"s_t unknown then known", S, R"({"s_t":"Nowhere","s_t":"SmallDerived","tag":"t"})"},
      {"s_t empty or null", S, R"({"s_t":"","s_t":null,"n":1})"},
      {"s_t a number", S, R"({"s_t":5,"n":1})"},
      {"s_t an object", S, R"({"s_t":{},"n":1})"},
      {"s_v", S, R"({"s_v":1,"n":2})"},
      {"s_v not an integer", S, R"({"s_v":"x","n":2})"},
      {"s_v newer", typeid(rt::Versioned), R"({"s_v":3,"always":1})"},
      {"members of later or earlier versions", typeid(rt::Versioned), R"({"always":1,"since3":2,"until2":3})"},
      {"members of version 2", typeid(rt::Versioned), R"({"s_v":2,"always":1,"since3":2,"until2":3})"},
      {"nulls", E, R"({"ai":null,"hi":null,"small":null,"s":null,"i":null,"b":null,"f":null,"channel":null})"},
      {"values of other kinds", E, R"({"i":1.5,"f":3,"s":5,"b":"true","l":[1,2],"by":300,"d":{"x":1},"s":true})"},
      {"record given a scalar", E, R"({"small":5})"},
      {"list given a scalar", E, R"({"ai":5})"},
      {"map given a list", E, R"({"hi":[1]})"},
      {"integer-keyed map", E, R"({"byId":{"1":"a","-2":null,"2147483647":"m"}})"},
      {"integer-keyed map given text", E, R"({"byId":{"x":"a"}})"},
      {"integer-keyed map, one key twice", E, R"({"byId":{"1":"a","01":"b"}})"},
      {"map key twice", E, R"({"hs":{"a":"1","a":"2"}})"},
      {"map key empty", E, R"({"hs":{"":"1"}})"},
      {"map keys escaped", E, R"({"hs":{"a\u0062":"x","\n":"y","\"":"z"},"hi":{"a\\":1}})"},
      {"none in lists and maps", E, R"({"as":["a",null],"hs":{"a":null},"asmall":[null]})"},
      {"none in a list of numbers", E, R"({"ai":[1,null]})"},
      {"none in a map of booleans", E, R"({"hb":{"a":null}})"},
      {"integers at their edges", E, R"({"l":9223372036854775807,"i":2147483647,"by":255,"al":[-9223372036854775808]})"},
      {"integers past their edges", E, R"({"l":9223372036854775808,"i":2147483648,"by":256,"ai":[-2147483649]})"},
      {"integer with many digits", E, R"({"i":123456789012345678901234567890,"l":-0,"ai":[0,-0]})"},
      {"leading zero", E, R"({"i":01})"},
      {"integer written with an exponent", E, R"({"i":1e2,"l":1.0})"},
      {"reals", E, R"({"d":1.5E+3,"f":0.1,"ad":[1e-7,-2.5],"af":[3.4028235e38]})"},
      {"reals out of range", E, R"({"d":1e400,"f":1e39,"ad":[-1e-400,1e-50]})"},
      {"huge exponent", E, R"({"d":1e999})"},
      {"number cut short", E, R"({"d":1.})"},
      {"escapes", E, R"({"s":"a\"b\\c\/\b\f\n\r\t\u00e9\ud83d\ude00","as":["\u0000"]})"},
      {"unpaired surrogates", E, R"({"s":"\ud800x","as":["\udc00","\ud800\u0041"]})"},
      {"bad escape", E, R"({"s":"\x"})"},
      {"text not UTF-8", E, "{\"s\":\"a\xFF\"}"},
      {"text not UTF-8 in a skipped value", E, "{\"zz\":\"\xC0\xAF\",\"i\":1}"},
      {"text UTF-8", E, "{\"s\":\"\xE2\x82\xAC\xF0\x9F\x98\x80\"}"},
      {"control character", E, "{\"s\":\"a\x01\"}"},
      {"enumeration names", E, R"({"channel":"OrderPlayer","accessText":"Read, Write","aaccessText":["Admin","3"]})"},
      {"enumeration name unknown", E, R"({"channel":"Nope"})"},
      {"enumeration name empty", E, R"({"channel":"","achannel":[""]})"},
      {"enumeration name given a number", E, R"({"channel":1,"achannel":[1]})"},
      {"enumeration integers", E, R"({"channelInt":1,"access":5,"achannelInt":[2],"haccess":{"a":7}})"},
      {"enumeration integer undefined", E, R"({"channelInt":99})"},
      {"enumeration integer given text or a fraction", E, R"({"channelInt":"1","achannelInt":[1.5]})"},
      {"enumeration integer too large", E, R"({"channelInt":99999999999999999999,"access":4294967297})"},
      {"records", E, R"({"small":{"n":1,"next":{"n":2}},"any":{"s_t":"Small","n":3}})"},
      {"records without members", E, R"({"small":{},"any":{"n":1},"asmall":[{"n":1},null,{}],"hsmall":{"a":{}}})"},
      {"records of derived classes", E, R"({"small":{"s_t":"SmallDerived","tag":"t"},"aany":[{"s_t":"Small"}]})"},
      {"member without element kind", E, R"({"u16":5,"i":1})"},
      {"no member of the class", E, R"({"zz":1})"},
      {"empty object", E, "{}"},
      {"empty lists and maps", E, R"({"ai":[],"hi":{},"as":[ ],"hs":{ }})"},
      {"trailing comma in the record", E, R"({"i":1,})"},
      {"trailing comma in a list", E, R"({"ai":[1,]})"},
      {"cut short", E, R"({"i":1)"},
      {"no colon", E, R"({"i" 1})"},
      {"bad literal", E, R"({"b":tru})"},
      {"text after the record", E, R"({"i":1}x)"},
      {"second record after the first", E, R"({"i":1} {"i":2})"},
      {"NUL after the record", E, std::string("{\"i\":1}\0", 8)},
      {"empty key", E, R"({"":1})"},
      {"not an object", E, "[]"},
      {"null", E, "null"},
      {"only white space", E, " \n "},
      {"a key that is not a string", E, R"({i:1})"},
      {"deep value skipped", E, "{\"zz\":" + Nested("[", "]", 200) + ",\"i\":1}"},
      {"too deep value skipped", E, "{\"zz\":" + Nested("[", "]", 300) + ",\"i\":1}"},
      {"deep records", S, NestedSmall(240)},
      {"too deep records", S, NestedSmall(300)},
  };
  for (const Case& c : cases) {
    // Both elements must have the same type for the braced list to be deduced. The cast keeps
    // nullptr from being a nullptr_t, and std::as_const makes the address of lenient a pointer to
    // const like the first element.
    for (const JsonSerializeOptions* options : {static_cast<const JsonSerializeOptions*>(nullptr), &std::as_const(lenient)}) {
      // Read before the scope below exists, so the reader is free to take its fast path.
      std::string fast = Outcome(lib, c.text, c.declared, options);
      std::string tokens;
      {
        // Reads go to the token reader for as long as this object lives. The inner block ends it
        // right after the read, and tokens is declared outside so that its value outlasts the
        // block.
        SerializableDataLibrary::TokenReaderScope scope;
        tokens = Outcome(lib, c.text, c.declared, options);
      }
      // EXPECT and not ASSERT, so one differing row does not hide the rows after it.
      EXPECT_EQ(fast, tokens) << c.name << (options ? " leniently" : "");
    }
  }
}

// Integers of every length from 1 to 20 digits, each followed by every kind
// of byte that may end one (or make it a fraction, or not a number), in
// members of each integer kind and near the text's end: the fast path reads
// each as the token reader does.
TEST(RecordTextFastPathTest, IntegersOfEveryLengthAndEndingReadAsTheTokenReaderReadsThem) {
  SerializableDataLibrary lib{rt::ModelDeclarations(), false};
  const std::type_index E = typeid(rt::Everything);
  // The first four end the integer properly, the next three make it a fraction or give it an
  // exponent, and the rest spoil it, lengthen it or cut the text off. "/" and ":" are the ASCII
  // neighbours of "0" and "9", which catches a digit test that is off by one; \xFF is negative
  // where char is signed. "0}" adds a digit, so a length of 20 becomes 21.
  const std::vector<std::string> endings = {"}", ",\"s\":\"x\"}", " }", "\n}", ".5}", "e1}", "E-1}",
                                            "x}", "\xFF}", "/}", ":}", "0}", ""};
  // The members have different ranges, so one number can fit one and be too large for another: 987
  // fits i but is past 255, the upper edge of by.
  const std::vector<std::string> members = {"l", "i", "by", "channelInt"};
  // The first 19 digits of the first pattern, 9876543210987654321, are past the largest int64,
  // 9223372036854775807, while those of the second are 10^18 and fit. All 20 digits of the second,
  // 10^19, still fit an unsigned 64-bit integer; those of the first do not. The zeros give a plain
  // 0 at length 1 and leading zeros at the other lengths.
  for (const char* pattern : {"98765432109876543210", "10000000000000000000", "00000000000000000000"}) {
    for (size_t length = 1; length <= 20; ++length) {
      for (const char* sign : {"", "-"}) {
        // Takes the first length characters of the pattern: length 3 with a minus gives -987. The
        // patterns are 20 characters long, so length must not go past 20.
        const std::string number = sign + std::string(pattern, length);
        for (const std::string& ending : endings) {
          for (const std::string& member : members) {
            // The number stands as a member's value, as a list element, and both closing a list
            // and ending a longer text. The list form drops the ending's last character, its
            // brace, to put "]}" there: ".5}" after 98 gives [98.5]}. For the empty ending, size()
            // - 1 wraps to the largest size_t, which substr takes as "to the end", so the result
            // is empty again.
            for (const std::string& text : {"{\"" + member + "\":" + number + ending,
                                            "{\"al\":[" + number + ending.substr(0, ending.size() - 1) + "]}",
                                            "{\"ai\":[7," + number + "]," + "\"" + member + "\":" + number + ending}) {
              std::string fast = Outcome(lib, text, E, nullptr);
              std::string tokens;
              {
                SerializableDataLibrary::TokenReaderScope scope;
                tokens = Outcome(lib, text, E, nullptr);
              }
              // The text itself is the label, since the number, ending and member can all be read
              // from it.
              EXPECT_EQ(fast, tokens) << text;
            }
          }
        }
      }
    }
  }
}

// What the writer writes is read on the fast path; text it does not accept
// is read again by the token reader.
TEST(RecordTextFastPathTest, WrittenTextStaysOnTheFastPath) {
  SerializableDataLibrary lib{rt::ModelDeclarations(), false};
  auto batch = rt::BatchExample();
  Nullable<std::string> text;
  // ASSERT, because text is read back and dereferenced below and must hold a value.
  ASSERT_TRUE(lib.SerializeToJsonString(batch, text));
  auto back = lib.SerializeFromJsonString<rt::RunActionParamDTO>(text);
  // The record would come out the same through the token reader, so only this flag shows that the
  // fast path took the text. It speaks of the latest read, so it has to be asked before another
  // one.
  EXPECT_TRUE(SerializableDataLibrary::LastTextReadWasFast());
  ASSERT_NE(back, nullptr);
  Nullable<std::string> again;
  ASSERT_TRUE(lib.SerializeToJsonString(back, again));
  // Writing the record again and comparing texts checks the members that are written without
  // naming them.
  EXPECT_EQ(again, text);

  // Dropping the last byte takes away the closing brace, so the object never ends. The fast path
  // gives the text up, and the error comes from the second read.
  EXPECT_THROW(lib.SerializeFromJsonString<rt::RunActionParamDTO>(text->substr(0, text->size() - 1)),
               SerializableDataException);
  // The flag is up to date even though the read threw.
  EXPECT_FALSE(SerializableDataLibrary::LastTextReadWasFast());
}

// Records whose record part does not start the object (a base before it
// holds data), with plain members of their own and of a record base.
struct Ahead {
  // On the usual ABIs a polymorphic first base takes the start of the object, so the record part
  // of Placed comes after Ahead. Without a virtual function here, a polymorphic record base could
  // be put first and the test would lose its point.
  virtual ~Ahead() = default;
  // Known values in the bytes before the record part. A place counted from the record part but
  // applied to the start of the object would fall too early and could overwrite them.
  int64_t guard[3] = {11, 22, 33};
};
class Placed : public Ahead, public SerializableDataBase {
 public:
  int32_t i = 0;
  int64_t l = 0;
  // Two one-byte members side by side: a store wider than one byte into by would spill over into
  // b.
  uint8_t by = 0;
  bool b = false;
  float f = 0;
  double d = 0;
  Nullable<std::string> s;
  // Starts at None, so finding Social afterwards proves that the name was read and stored.
  rt::Channel channel = rt::Channel::None;
};
// Adds members behind those of Placed, so a record of this class has places from two declarations
// to keep apart.
class PlacedMore : public Placed {
 public:
  int32_t more = 0;
  Nullable<std::string> t;
};

// Plain members are stored by the fast path itself at their places in the
// record: each value lands in its own member, in a record of the class
// and of a derived one, and the bytes before the record part stay as made.
TEST(RecordTextFastPathTest, PlainMembersLandInTheirOwnPlaces) {
  using namespace rt;
  // PlacedMore declares its own two members and gets the others through Base<Placed>, so the same
  // inherited keys must lead to the right places in both classes.
  SerializableDataLibrary lib{
      {RT_DECLARE(Placed, c.Attribute(SerializableDataClassAttribute()); KX_FIELD("i", i); KX_FIELD("l", l);
                  KX_FIELD("by", by); KX_FIELD("b", b); KX_FIELD("f", f); KX_FIELD("d", d); KX_FIELD("s", s);
                  KX_FIELD("channel", channel);),
       RT_DECLARE(PlacedMore, c.Base<Placed>(); c.Attribute(SerializableDataClassAttribute());
                  KX_FIELD("more", more); KX_FIELD("t", t);)},
      false};
  // The values are chosen to show damage: i is the smallest int32, and l is -(2^53 + 1), which a
  // double can't hold, so a detour through double would change it. 0.25 is exact in a float, so
  // plain equality works. The string is 32 bytes, too long for the in-object buffer of the common
  // standard libraries. There are no braces, so that both texts below can take the list in.
  const std::string members =
      R"("i":-2147483648,"l":-9007199254740993,"by":255,"b":true,"f":0.25,"d":-1.5e300,"s":"a text longer than fifteen bytes","channel":"Social")";
  // Takes the base by reference, so the same checks run on a Placed and on the Placed part of a
  // PlacedMore.
  auto check = [](const Placed& p) {
    EXPECT_EQ(p.guard[0], 11);
    EXPECT_EQ(p.guard[1], 22);
    EXPECT_EQ(p.guard[2], 33);
    EXPECT_EQ(p.i, INT32_MIN);
    EXPECT_EQ(p.l, -9007199254740993LL);
    EXPECT_EQ(p.by, 255);
    EXPECT_TRUE(p.b);
    EXPECT_EQ(p.f, 0.25f);
    EXPECT_EQ(p.d, -1.5e300);
    EXPECT_EQ(p.s, "a text longer than fifteen bytes");
    EXPECT_EQ(p.channel, Channel::Social);
  };

  auto placed = lib.SerializeFromJsonString<Placed>("{" + members + "}");
  EXPECT_TRUE(SerializableDataLibrary::LastTextReadWasFast());
  ASSERT_NE(placed, nullptr);
  check(*placed);

  // The declared class is Placed, but s_t asks for the derived one. The cast gives null if a plain
  // Placed was made, and the ASSERT below then stops the test before more is used.
  auto more = std::dynamic_pointer_cast<PlacedMore>(
      lib.SerializeFromJsonString<Placed>(R"({"s_t":"PlacedMore",)" + members + R"(,"more":7,"t":"u"})"));
  // A leading s_t that names a derived class must not push the text off the fast path.
  EXPECT_TRUE(SerializableDataLibrary::LastTextReadWasFast());
  ASSERT_NE(more, nullptr);
  check(*more);
  EXPECT_EQ(more->more, 7);
  EXPECT_EQ(more->t, "u");
}

}  // namespace
