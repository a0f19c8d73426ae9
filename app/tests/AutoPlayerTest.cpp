// The auto-player against a real story: the sample season's lines played
// from a story document through the real boxes, menu and input, with the
// texts and the energy of the data facades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/HeadlessServices.h"
#include "engine/io/File.h"
#include "engine/json/JsonValue.h"
#include "story/tests/LineTestSupport.h"
#include "story/text/DialogBoxTemplates.h"
#include "storytool/settings/FablerSettings.h"

namespace {

using Lanternfall::App::AutoPlayer;
using Lanternfall::App::EventPrinter;
using Lanternfall::App::InputFeed;
using Lanternfall::App::ShotEvent;

// Characters known by name, so the boxes show the speaker.
class NamedCharacters : public story_test::StandInAssets {
 public:
  // Gives back the name it was asked for, so the speaker in a LINE event equals the command's
  // m_CharacterName; nobody is the player.
  class Definition : public Framework::ICharacterDefinition {
   public:
    explicit Definition(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    bool isPlayer() const override { return false; }
    std::string firstNameId() const override { return name_; }

   private:
    std::string name_;
  };
  std::shared_ptr<const Framework::ICharacterDefinition> GetCharacter(const std::string& name) override {
    return std::make_shared<Definition>(name);
  }
};

// What the sample's first episode says, by command id.
struct SampleText {
  std::map<int32_t, std::pair<std::string, std::string>> lines;  // speaker, text
  std::map<int32_t, std::vector<std::string>> options;
};

// Flattens the commands of all nodes into two maps by itemId. A read failure is only recorded
// here, since gtest's ASSERT macros need a function that returns void.
SampleText ReadSample() {
  std::string text;
  EXPECT_TRUE(engine::File::ReadAll(std::filesystem::path(LNF_SOURCE_DIR) / "content" / "stories" / "s01e01.json", text));
  SampleText out;
  auto doc = engine::json::JsonValue::Parse(text);
  // A missing or non-string key gives an empty text; a command without m_CharacterName thus has an
  // empty speaker and is expected as "LINE : text".
  auto text_of = [](const engine::json::JsonValue& c, const char* key) {
    const auto* v = c.Find(key);
    return v && v->IsString() ? v->AsString() : std::string();
  };
  for (const auto& node : doc.Find("nodes")->Items()) {
    for (const auto& c : node.Find("m_CommandList")->Items()) {
      const int32_t id = static_cast<int32_t>(c.Find("itemId")->AsInt64());
      if (c.Contains("storyText")) out.lines[id] = {text_of(c, "m_CharacterName"), text_of(c, "storyText")};
      if (const auto* texts = c.Find("m_Texts")) {
        for (const auto& t : texts->Items()) out.options[id].push_back(t.AsString());
      }
    }
  }
  return out;
}

// Two lines, the choice, and either branch held at its end, as the sample's
// first episode has them from line 110 on.
constexpr const char* kNodes = R"(
  {"itemId": 1, "m_NodeName": "Harbor", "m_Outputs": [2, 3], "m_CommandList": [
    {"type": "Dialogue", "itemId": 110, "m_CharacterName": "Tobin"},
    {"type": "Dialogue", "itemId": 111, "m_CharacterName": "Mara"},
    {"type": "AffinityChoice", "itemId": 112, "m_TargetNodes": [2, 3], "m_Scores": [10, 0]}]},
  {"itemId": 2, "m_NodeName": "Alone", "m_CommandList": [
    {"type": "Dialogue", "itemId": 114, "m_CharacterName": "Mara"},
    {"type": "Dialogue", "itemId": 115, "m_IsNarrative": true},
    {"type": "Rec", "itemId": 900, "mode": "hold"}]},
  {"itemId": 3, "m_NodeName": "Together", "m_CommandList": [
    {"type": "Dialogue", "itemId": 116, "m_CharacterName": "Tobin"},
    {"type": "Dialogue", "itemId": 117, "m_CharacterName": "Mara"},
    {"type": "Rec", "itemId": 901, "mode": "hold"}]})";

// Plays short node scripts with the sample's real texts. The scripts carry only command ids; SetUp
// caches the texts under those ids and sets the progress to command 110, and PlayWith runs the
// frames and returns the printed events. What Line and Without build is then compared with them.
// The list of held commands is shared outside the fixture, so a test that plays twice has to clear
// it.
class AutoPlayerTest : public story_test::LineFixture {
 protected:
  void SetUp() override {
    // The story tool's settings (the name pattern, the box layouts) as the content ships them.
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
    LineFixture::SetUp();
    Framework::StoryServices::Current().assets = std::make_shared<NamedCharacters>();
    sample = ReadSample();
    std::vector<std::shared_ptr<LnF::Game::SerializableData::DetailCommandConfig>> records;
    // All of the sample's lines are cached, not only those in kNodes, so a test can start
    // elsewhere, as the name test does at 105.
    for (const auto& [id, line] : sample.lines) records.push_back(Text(id, line.second));
    auto choice = Text(112, "");
    choice->commandType = LnF::Game::Config::CommandType::AFFINITYCHOICE;
    std::vector<Kestrix::BaseGame::Nullable<std::string>> options(sample.options[112].begin(), sample.options[112].end());
    choice->texts = options;
    records.push_back(choice);
    Cache(records);
    auto& p = h.Progression();
    p.currentEpisode = 1;
    // Matches the first command of kNodes; a test whose script starts elsewhere must move it.
    p.currentCommandId = 110;
    p.runtime_command_idx = 9;
    p.runtime_branch_idx = 0;
  }

  // Plays until a branch's end is held; the printed events.
  std::vector<std::string> PlayWith(std::vector<int> choices, int frameLimit = 3000, bool toTheEnd = true) {
    InputFeed input(*h.runtime);
    EventPrinter printer(out);
    printer.onShotEvent = [this](ShotEvent e) { shots.push_back(e); };
    AutoPlayer player(*h.runtime, input, printer, AutoPlayer::Options{std::move(choices)});
    Lanternfall::App::HeadlessServices services(*h.runtime, printer, "Robin");
    Play(kNodes);
    // The Rec commands in hold mode end both branches, so a filled held list means the branch was
    // played out; the limit stops a run that hangs.
    for (int i = 0; i < frameLimit && story_test::held().empty(); ++i) Frames(1);
    // A run meant to stall passes false, as the one without energy does.
    if (toTheEnd) EXPECT_FALSE(story_test::held().empty()) << "the branch's end was not reached:\n" << out.str();
    return Split(out.str());
  }

  static std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  std::string Line(int32_t id) const {
    const auto& [speaker, text] = sample.lines.at(id);
    return "LINE " + speaker + ": " + text;
  }

  // Used to set the ENERGY events aside, which fall between the lines and would tie each expected
  // list to the reading costs.
  static std::vector<std::string> Without(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> kept;
    for (const auto& l : lines) {
      if (l.rfind(prefix, 0) != 0) kept.push_back(l);
    }
    return kept;
  }

  // The settings and the folder are process-wide; they are undone so the next test does not
  // inherit them.
  void TearDown() override {
    LineFixture::TearDown();
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData({});
  }

  SampleText sample;
  std::ostringstream out;
  std::vector<ShotEvent> shots;
};

// For {1, 0} the one choice uses the list's first entry, 1: PICK 1 leads to node 3, which plays
// 116 and 117 and is held at 901. The 0 is left over. For {} the pick is 0, and node 2 plays 114
// and 115 up to 900.
struct PickCase {
  const char* name;
  std::vector<int> choices;
  int picked;
  std::vector<int32_t> branch;
  int32_t heldAt;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class AutoPlayerPickTest : public AutoPlayerTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(AutoPlayerPickTest, PlaysTheLinesAndTheChoiceItIsToldTo) {
  const PickCase& c = GetParam();
  const auto lines = PlayWith(c.choices);
  std::vector<std::string> expected = {"EPISODE S01E01", Line(110), Line(111)};
  for (size_t i = 0; i < sample.options[112].size(); ++i) {
    expected.push_back("CHOICE " + std::to_string(i) + " " + sample.options[112][i]);
  }
  expected.push_back("PICK " + std::to_string(c.picked));
  for (int32_t id : c.branch) expected.push_back(Line(id));
  EXPECT_EQ(Without(lines, "ENERGY "), expected);
  ASSERT_FALSE(story_test::held().empty());
  // The held command proves the branch independently of the printed lines: 900 ends node 2, 901
  // node 3.
  EXPECT_EQ(story_test::held().front()->itemId(), c.heldAt);
  // m_Scores is [10, 0], so only option 0 adds points.
  EXPECT_EQ(h.Center().PlayerProgression()->currentAffinityPoint(), c.picked == 0 ? 10 : 0);
}

// The names become part of the test names, so gtest needs them unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, AutoPlayerPickTest,
    ::testing::Values(PickCase{"NoListTakesTheFirstOption", {}, 0, {114, 115}, 900},
                      PickCase{"TheListsFirstEntry", {1, 0}, 1, {116, 117}, 901},
                      PickCase{"AnIndexPastTheOptionsTakesTheFirst", {7}, 0, {114, 115}, 900}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// A new player's start: narration, a line, the name box and its
// confirmation, then the line that greets the player by the typed name. A
// name the box refuses (a forbidden word) gives way to the default one.
TEST_F(AutoPlayerTest, TypesTheNameAndTakesItWithoutAChoice) {
  struct Case {
    const char* typed;
    std::string taken;
  };
  for (const Case& c : {Case{"Wren", "Wren"}, Case{"bilge worm", Lanternfall::App::GameOptions().name}}) {
    SCOPED_TRACE(c.typed);
    out.str("");
    // Without this the hold of the first pass would end the second pass's loop before its first
    // frame.
    story_test::held().clear();
    auto& p = h.Progression();
    p.currentCommandId = 105;
    p.runtime_command_idx = 4;
    InputFeed input(*h.runtime);
    EventPrinter printer(out);
    // The list holds a pick, but the script has no choice: the expected events have no CHOICE or
    // PICK, so naming is not told as one.
    AutoPlayer player(*h.runtime, input, printer, AutoPlayer::Options{{1}});
    Lanternfall::App::HeadlessServices services(*h.runtime, printer, c.typed);
    // The boxes made as the game makes them when a story wakes: the narration box over the say box.
    Framework::StoryServices::Current().wakeSteps = {&Framework::DialogBoxTemplates::EnsureBoxes};
    Play(R"({"itemId": 1, "m_NodeName": "Harbor", "m_CommandList": [
      {"type": "Dialogue", "itemId": 105, "m_IsNarrative": true},
      {"type": "Dialogue", "itemId": 106, "m_CharacterName": "Mara"},
      {"type": "EnterPlayerName", "itemId": 107},
      {"type": "DialogueWithExpression", "itemId": 108, "m_CharacterName": "Mara", "Expression": "smile"},
      {"type": "Rec", "itemId": 900, "mode": "hold"}]})");
    for (int i = 0; i < 3000 && story_test::held().empty(); ++i) Frames(1);
    ASSERT_FALSE(story_test::held().empty()) << out.str();
    std::string greeting = sample.lines.at(108).second;
    // The stored line keeps the placeholder; for "Wren" the first {playerName} in it becomes Wren.
    // Were it absent, find would give npos and replace would throw.
    greeting.replace(greeting.find("{playerName}"), std::string("{playerName}").size(), c.taken);
    EXPECT_EQ(Without(Split(out.str()), "ENERGY "),
              (std::vector<std::string>{"EPISODE S01E01", Line(105), Line(106), "LINE Mara: " + greeting}))
        << "the say box takes the taps after the narration box has spoken";
    EXPECT_EQ(h.Center().PlayerName().value_or(""), c.taken);
    // The story goes while its input, player and services still stand, and before the next pass
    // plays another.
    engine::Object::DestroyImmediate(story->gameObject());
  }
}

// The episode is told when it starts playing and its end once the next
// episode's load has taken the story away.
TEST_F(AutoPlayerTest, TellsTheEpisodeAndItsEnd) {
  InputFeed input(*h.runtime);
  EventPrinter printer(out);
  AutoPlayer player(*h.runtime, input, printer, AutoPlayer::Options{});
  Play(R"({"itemId": 1, "m_NodeName": "Harbor", "m_CommandList": [
    {"type": "Dialogue", "itemId": 110, "m_CharacterName": "Tobin"},
    {"type": "Dialogue", "itemId": 111, "m_CharacterName": "Mara"},
    {"type": "StoryEnd", "itemId": 121}]})");
  // The journal entry marks that the story's end has asked for the next episode; the test then
  // removes the story itself to stand for that load.
  auto loading = [] {
    for (const auto& e : story_test::journal().events)
      if (e.find("flow LoadEpisode") != std::string::npos) return true;
    return false;
  };
  for (int i = 0; i < 3000 && !loading(); ++i) Frames(1);
  ASSERT_TRUE(loading()) << out.str();
  // Five frames with the story still there: an END told on the load request alone would show up
  // now.
  Frames(5);
  EXPECT_EQ(Without(Split(out.str()), "ENERGY "), (std::vector<std::string>{"EPISODE S01E01", Line(110), Line(111)}))
      << "not ended while the story stands";
  engine::Object::Destroy(story->gameObject());
  Frames(2);
  EXPECT_EQ(Without(Split(out.str()), "ENERGY "),
            (std::vector<std::string>{"EPISODE S01E01", Line(110), Line(111), "END S01E01"}));
  EXPECT_EQ(printer.endedEpisodes(), 1);
}

// Without a secret-scene view the headless stand-in takes the secret scene
// when the affinity earned it, else the main story, and the story goes on.
TEST_F(AutoPlayerTest, TakesTheSecretSceneWhenTheAffinityEarnedIt) {
  // m_RequiredScore is 10, so 10 points meet it exactly and lead to node 2, held at 200; 0 points
  // lead to node 3, held at 300.
  struct Case {
    int32_t points;
    int32_t heldAt;
  };
  for (const Case c : {Case{10, 200}, Case{0, 300}}) {
    SCOPED_TRACE(c.points);
    // Cleared on each pass, before HeadlessServices is made, so no view from the fixture or the
    // pass before is in place.
    Framework::StoryServices::Current().secretSceneView.reset();
    auto check = Text(208, "");
    check->commandType = LnF::Game::Config::CommandType::AFFINITYCHECK;
    check->texts = std::vector<Kestrix::BaseGame::Nullable<std::string>>{std::string(), std::string()};
    Cache({check}, 2);
    auto& p = h.Progression();
    p.currentEpisode = 2;
    p.currentCommandId = 208;
    p.runtime_command_idx = 7;
    p.runtime_branch_idx = 0;
    p.currentAffinityPoint = c.points;
    story_test::held().clear();
    InputFeed input(*h.runtime);
    EventPrinter printer(out);
    AutoPlayer player(*h.runtime, input, printer, AutoPlayer::Options{});
    Lanternfall::App::HeadlessServices services(*h.runtime, printer, "Robin");
    Play(R"({"itemId": 1, "m_NodeName": "Pier", "m_CommandList": [{"type": "AffinityCheck", "itemId": 208,
      "m_TargetNodes": [2, 3], "m_RequiredScore": 10, "m_SecretSceneName": "ss_pier_song"}]},
      {"itemId": 2, "m_NodeName": "Under", "m_CommandList": [{"type": "Rec", "itemId": 200, "mode": "hold"}]},
      {"itemId": 3, "m_NodeName": "Unheard", "m_CommandList": [{"type": "Rec", "itemId": 300, "mode": "hold"}]})");
    for (int i = 0; i < 600 && story_test::held().empty(); ++i) Frames(1);
    ASSERT_FALSE(story_test::held().empty());
    EXPECT_EQ(story_test::held().front()->itemId(), c.heldAt);
    engine::Object::DestroyImmediate(story->gameObject());
  }
}

// Each change of energy is told with the value before and after, in a chain
// that ends at what the player has.
TEST_F(AutoPlayerTest, TellsEachEnergyChange) {
  // The events tell the normal and bonus energy as one sum, so both ends of the chain are compared
  // with the sum.
  const int64_t start = Energy() + h.Save().currentBonusEnergy;
  const auto lines = PlayWith({});
  std::vector<std::string> energy;
  for (const auto& l : lines) {
    if (l.rfind("ENERGY ", 0) == 0) energy.push_back(l);
  }
  // Without this an empty list would pass the loop unseen.
  ASSERT_FALSE(energy.empty()) << "reading the sample's lines costs energy";
  // This carries the last value told: after "ENERGY 9 -> 8" the next event must begin at 8, so a
  // skipped or doubled change breaks the chain.
  int64_t at = start;
  for (const auto& e : energy) {
    long long before = 0, after = 0;
    ASSERT_EQ(std::sscanf(e.c_str(), "ENERGY %lld -> %lld", &before, &after), 2) << e;
    EXPECT_EQ(before, at) << e;
    EXPECT_NE(before, after) << e;
    at = after;
  }
  EXPECT_EQ(at, Energy() + h.Save().currentBonusEnergy);
}

// Without energy the line's check opens the shop: the run is told once and
// the story goes no further.
TEST_F(AutoPlayerTest, OutOfEnergyIsToldOnceAndTheStoryStops) {
  // Both kinds must be zero, since the total counts both.
  h.Save().currentEnergy = 0;
  h.Save().currentBonusEnergy = 0;
  // No hold is expected here, so the loop runs all 600 frames; that leaves time for a second OUT
  // OF ENERGY to show.
  const auto lines = PlayWith({}, 600, false);
  EXPECT_EQ(lines, (std::vector<std::string>{"EPISODE S01E01", Line(110), "OUT OF ENERGY"}));
  EXPECT_TRUE(story_test::held().empty());
  EXPECT_EQ(h.Center().PlayerProgression()->currentCommandId(), 110);
}

TEST_F(AutoPlayerTest, AskedPicturesFollowTheFirstLineAndTheMenu) {
  PlayWith({});
  ASSERT_GE(shots.size(), 2u);
  EXPECT_EQ(shots.front(), ShotEvent::Line);
  // One picture for the menu, however many options it lists.
  EXPECT_EQ(std::count(shots.begin(), shots.end(), ShotEvent::Choice), 1);
}

}  // namespace
