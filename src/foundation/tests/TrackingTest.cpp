// Wave builders, generators, the tracking client and the tracker records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/tracking/GenericTracker.h"
#include "foundation/tracking/JsonWaveBuilder.h"
#include "foundation/tracking/JsonWaveGenerator.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "foundation/tracking/SerializableTracker.h"
#include "foundation/tracking/SerializableTrackerAttribute.h"
#include "foundation/tracking/SerializableTrackerFieldAttribute.h"
#include "foundation/tracking/WakeClient.h"

using namespace Kestrix::BaseGame;
using engine::json::JsonValue;
using engine::json::JsonValueKind;

namespace tracking_test {
struct StartStepContent : SerializableTrackerContent {
  int32_t step = 0;
  Nullable<std::string> source;
};
// Tracker descriptors are not inherited: this one stays unregistered.
struct UndescribedContent : StartStepContent {};
}  // namespace tracking_test

// The name in the class attribute is what the JSON carries as s_t, and the field attributes give
// the member keys. Changing either one changes the text expected in the last test.
KX_RECORD(tracking_test::StartStepContent) {
  c.Base<SerializableTrackerContent>();
  c.Attribute(SerializableTrackerAttribute("TrackingStartStepContent"));
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("step"), step);
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("source"), source);
}
// Names its base but has no tracker attribute, so looking up its class hierarchy gives null even
// though the parent is registered.
KX_RECORD(tracking_test::UndescribedContent) { c.Base<tracking_test::StartStepContent>(); }

namespace {

// Flattens the waves in list order to name=json; pieces, so a single string comparison covers
// their number, order and content.
std::string Items(const std::vector<JsonWaveGenerator::JsonWaveItem>& items) {
  std::string text;
  for (const auto& item : items) text += item.name + "=" + item.content.ToString() + ";";
  return text;
}

TEST(JsonWaveBuilder, AddingRules) {
  struct Case {
    const char* name;
    std::function<void(IWaveBuilder&)> steps;
    const char* items;
  };
  const Case cases[] = {
      {"the handler's sequence",
       [](IWaveBuilder& b) {
         b.AddName("watch_ad").AddString("entrance", "shop").AddString("item_id", "2").AddNumber("item_amount", 5);
         b.Build();
       },
       R"(watch_ad={"entrance":"shop","item_id":"2","item_amount":5};)"},
      {"a repeated key keeps its first value",
       [](IWaveBuilder& b) {
         // The first value stays even when a later call offers another type: the number 1 is not
         // replaced by the string 3.
         b.AddName("e").AddNumber("item_amount", 1).AddNumber("item_amount", 2).AddString("item_amount", "3");
         b.Build();
       },
       R"(e={"item_amount":1};)"},
      {"number texts parse as 32-bit decimal integers, else 0",
       [](IWaveBuilder& b) {
         // A text is accepted or refused as a whole: 12a gives 0, not 12. 2147483648 is one past
         // the 32-bit maximum and also gives 0 instead of being clamped, while spaces around 42
         // are tolerated.
         b.AddName("n")
             .AddNumber("a", std::string_view("12a"))
             .AddNumber("b", std::string_view(""))
             .AddNumber("c", std::string_view("-7"))
             .AddNumber("d", std::string_view("2147483647"))
             .AddNumber("e", std::string_view("2147483648"))
             .AddNumber("f", std::string_view("1.5"))
             .AddNumber("g", std::string_view(" 42 "));
         b.Build();
       },
       R"(n={"a":0,"b":0,"c":-7,"d":2147483647,"e":0,"f":0,"g":42};)"},
      {"value kinds",
       [](IWaveBuilder& b) {
         // 1 << 40 does not fit in 32 bits, so the 64-bit overload has to carry it whole.
         b.AddName("k").AddNumber("i", int32_t{-3}).AddNumber("l", int64_t{1} << 40).AddFloat("f", 1.5f).AddString("s", "x");
         b.Build();
       },
       R"(k={"i":-3,"l":1099511627776,"f":1.5,"s":"x"};)"},
      {"the name outlives a Build",
       [](IWaveBuilder& b) {
         b.AddName("same").AddNumber("first", 1);
         // Build appends the finished wave and starts over with empty content, but the name
         // remains. The second wave is therefore called same again, and the third has a new name
         // and no members.
         b.Build();
         b.AddNumber("second", 2);
         b.Build();
         b.AddName("other");
         b.Build();
       },
       R"(same={"first":1};same={"second":2};other={};)"},
      {"a key of an earlier wave is free again",
       [](IWaveBuilder& b) {
         b.AddName("w").AddNumber("x", 1);
         b.Build();
         // The first-value rule covers one wave at a time; Build emptied the content, so x can be
         // added again.
         b.AddNumber("x", 2);
         b.Build();
       },
       R"(w={"x":1};w={"x":2};)"},
  };
  for (const Case& c : cases) {
    std::vector<JsonWaveGenerator::JsonWaveItem> list;
    // The builder puts its finished waves into this list, so the list has to outlive it, and a
    // fresh pair for each case keeps results apart.
    JsonWaveBuilder builder(list);
    c.steps(builder);
    EXPECT_EQ(Items(list), c.items) << c.name;
  }
}

TEST(JsonWaveBuilder, ValueKindsFollowTheTree) {
  std::vector<JsonWaveGenerator::JsonWaveItem> list;
  JsonWaveBuilder builder(list);
  builder.AddNumber("i", 1).AddFloat("f", 0.1f).AddString("s", "1");
  // The content is inspected without calling Build, which would move on to an empty object and
  // leave nothing to find.
  EXPECT_EQ(builder.WaveContent.Find("i")->Kind(), JsonValueKind::Integer);
  EXPECT_EQ(builder.WaveContent.Find("f")->Kind(), JsonValueKind::Float);
  // 0.1 has no exact binary form, so this holds just when the float comes back with the value that
  // went in.
  EXPECT_EQ(builder.WaveContent.Find("f")->AsFloat(), 0.1f);
  EXPECT_EQ(builder.WaveContent.Find("s")->Kind(), JsonValueKind::String);
}

// Records when it was asked to deliver and what it held at that moment.
class RecordingGenerator : public JsonWaveGenerator {
 public:
  // Keeps a reference to the log, not a copy. Generators sharing one log thus record their order
  // relative to each other, and the vector must outlive them.
  RecordingGenerator(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void Conjure() override {
    // The number is the total over the three lists at the moment of delivery, which shows whether
    // anything was emptied too early.
    log_.push_back(name_ + ":" + std::to_string(singleJsonWaveItems.size() + complexJsonWaveItems.size() +
                                                commonJsonWaveItems.size()));
  }
  void Purge() override {
    log_.push_back(name_ + ":purge");
    // The base call does the actual emptying; without it the lists would still hold their waves
    // after a Conjure.
    JsonWaveGenerator::Purge();
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(WakeClient, BuildersGoToTheirCategoryAndKind) {
  WakeClient wake;
  auto sigma = std::make_shared<JsonWaveGenerator>();
  // The constant and the literal sigma used below name the same category, so waves from either way
  // of asking end up in this generator.
  wake.RegisterWaveGenerator(WakeClient::CategorySigma, sigma);
  wake.NewSigmaGroupWaveBuilder().AddName("read_story").AddNumber("chapter", 1).Build();
  wake.NewSingleWaveBuilder("sigma").AddName("single").Build();
  wake.NewCommonWaveBuilder("sigma").AddName("common").Build();
  EXPECT_EQ(Items(sigma->complexJsonWaveItems), R"(read_story={"chapter":1};)");
  EXPECT_EQ(Items(sigma->singleJsonWaveItems), "single={};");
  EXPECT_EQ(Items(sigma->commonJsonWaveItems), "common={};");
  // One builder per kind, not a new one per call.
  EXPECT_EQ(&wake.NewGroupWaveBuilder("sigma"), &wake.NewSigmaGroupWaveBuilder());

  auto replacement = std::make_shared<JsonWaveGenerator>();
  wake.RegisterWaveGenerator("sigma", replacement);
  // After the replacement the same request reaches the new generator. The old one still holds the
  // single group wave it received earlier and gets no more.
  wake.NewSigmaGroupWaveBuilder().AddName("later").Build();
  EXPECT_EQ(Items(replacement->complexJsonWaveItems), "later={};");
  EXPECT_EQ(sigma->complexJsonWaveItems.size(), 1u);
}

TEST(WakeClient, UnregisteredCategoriesFallToTheStub) {
  WakeClient wake;
  std::vector<std::string> log;
  wake.DefaultWaveGenerator = std::make_shared<RecordingGenerator>("default", log);
  auto sigma = std::make_shared<RecordingGenerator>("sigma", log);
  wake.RegisterWaveGenerator("sigma", sigma);

  // A category without a generator is not an error: its builder belongs to the default generator
  // and takes calls as usual.
  IWaveBuilder& b = wake.NewGroupWaveBuilder("nobody");
  b.AddName("lost").AddNumber("x", 1).Build();
  EXPECT_EQ(&wake.GetWaveGenerator("nobody"), wake.DefaultWaveGenerator.get());

  // Both calls go through the registered generators. The default is not among them, so the wave
  // built above is not delivered.
  wake.Purge();
  wake.Conjure();
  // rfind with position 0 can match just at the start, which makes this a prefix test.
  for (const std::string& entry : log) EXPECT_EQ(entry.rfind("default", 0), std::string::npos) << entry;

  // A fresh client's default is the stub: it accepts everything and keeps nothing.
  WakeClient fresh;
  IWaveBuilder& stub = fresh.NewSigmaGroupWaveBuilder();
  // Each call returns the stub itself, so chained calls work the same with or without a registered
  // generator.
  EXPECT_EQ(&stub.AddName("n").AddString("k", "v").AddFloat("f", 1.0f), &stub);
  stub.Build();
  fresh.Conjure();
}

TEST(WakeClient, ConjureDeliversInRegistrationOrderThenEmptiesEveryList) {
  WakeClient wake;
  std::vector<std::string> log;
  auto b = std::make_shared<RecordingGenerator>("b", log);
  auto a = std::make_shared<RecordingGenerator>("a", log);
  // b is registered before a, so delivery in alphabetical order would fail the comparison below.
  wake.RegisterWaveGenerator("b", b);
  wake.RegisterWaveGenerator("a", a);
  wake.NewSingleWaveBuilder("b").AddName("x").Build();
  wake.NewGroupWaveBuilder("a").AddName("y").Build();
  wake.NewCommonWaveBuilder("a").AddName("z").Build();

  wake.Conjure();
  // Both deliveries come before the first purge. b holds one single wave; a holds one group and
  // one common wave, hence a:2.
  EXPECT_EQ(log, (std::vector<std::string>{"b:1", "a:2", "b:purge", "a:purge"}));
  for (auto* g : {a.get(), b.get()})
    EXPECT_TRUE(g->singleJsonWaveItems.empty() && g->complexJsonWaveItems.empty() && g->commonJsonWaveItems.empty());

  // Registering null takes the category out again, and lookups fall back to the default generator.
  wake.RegisterWaveGenerator("b", nullptr);
  EXPECT_EQ(&wake.GetWaveGenerator("b"), wake.DefaultWaveGenerator.get());
}

TEST(GenericTracker, AddsOnlyAbsentKeys) {
  GenericTracker tracker = GenericTracker::NewTracker("watch_ad");
  // The text 9x does not parse and is stored as 0. That counts as present, so the following 3 is
  // ignored.
  tracker.AddNumber("amount", std::string_view("9x")).AddNumber("amount", 3).AddString("entrance", "shop");
  tracker.AddParameter("entrance", JsonValue("other")).AddParameter("nested", JsonValue::MakeArray());
  // -5000000000 is below the 32-bit minimum and has to go through the 64-bit overload.
  tracker.AddNumber("big", int64_t{-5000000000}).AddFloat("ratio", 0.5f);
  EXPECT_EQ(tracker.TrackerName, "watch_ad");
  EXPECT_EQ(tracker.TrackerContent.ToString(),
            R"({"amount":0,"entrance":"shop","nested":[],"big":-5000000000,"ratio":0.5})");
  EXPECT_TRUE(tracker.HasKey("nested"));
  EXPECT_FALSE(tracker.HasKey("missing"));

  JsonValue content = JsonValue::Parse(R"({"item_id":"2"})");
  // Members of the content handed in count as already present, so item_id keeps 2 and just n is
  // added.
  GenericTracker fromWave("claim", content);
  fromWave.AddString("item_id", "3").AddNumber("n", 1);
  EXPECT_EQ(fromWave.TrackerContent.ToString(), R"({"item_id":"2","n":1})");
  EXPECT_EQ(GenericTracker::StringToInt("-12"), -12);
  // Hexadecimal is not recognised; like other text that is not a decimal integer, it gives 0.
  EXPECT_EQ(GenericTracker::StringToInt("0x10"), 0);
}

TEST(SerializableTracker, ContentTravelsWithItsClassName) {
  auto library = SerializableDataLibrary::CreateInsance();
  auto content = std::make_shared<tracking_test::StartStepContent>();
  content->step = 1;
  auto tracker = std::make_shared<SerializableTracker>();
  tracker->TrackerName = "game_start";
  tracker->Content = content;

  Nullable<std::string> text;
  ASSERT_TRUE(library->SerializeToJsonString(tracker, text));
  // The content is written with s_t because its member is declared as the base type, and a reader
  // needs the name to pick the class. The unset source is written as null, not left out.
  EXPECT_EQ(*text, R"({"name":"game_start","content":{"s_t":"TrackingStartStepContent","step":1,"source":null}})");

  auto back = library->SerializeFromJsonString<SerializableTracker>(text);
  ASSERT_TRUE(back);
  // The cast succeeds only if reading created the derived class named by s_t; a plain base object
  // would give null.
  auto read = std::dynamic_pointer_cast<tracking_test::StartStepContent>(back->Content);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->step, 1);

  EXPECT_NE(library->GetDataClassHierarchyByType(typeid(SerializableTrackerContent)), nullptr);
  EXPECT_EQ(library->GetDataClassHierarchyByType(typeid(tracking_test::UndescribedContent)), nullptr);
}

}  // namespace
