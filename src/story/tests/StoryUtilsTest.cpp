#include "StoryTestSupport.h"
#include "story/commands/IAnimAvatar.h"
#include "story/commands/IAnimExpression.h"
#include "story/commands/IAnimZoom.h"
#include "story/commands/ILocationCommand.h"
#include "story/commands/IMusicPlay.h"
#include "story/commands/IMusicStop.h"
#include "story/commands/IStageEntrance.h"
#include "story/commands/IStageExit.h"
#include "story/utils/StoryUtils.h"
#include "storytool/settings/FablerSettings.h"

namespace story_test {

// Stand-ins of the stage, music and location commands.
class EnterStandIn : public Framework::Command,
                     public Framework::IStageEntrance,
                     public Framework::IAnimExpression,
                     public Framework::IAnimAvatar,
                     public Framework::IAnimZoom {
 public:
  // Null until the document sets them. Leaving out a key is how a test asks for a default, as the
  // snapshot test does with Tobin's face and zoom.
  Nullable<std::string> who, face, cloth, zoomName;
  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>& type) {
    // The document keys are not the member names: "name" fills who, and "cloth" fills what
    // avatar() returns.
    type.Named("EnterStandIn").Field("name", &EnterStandIn::who).Field("face", &EnterStandIn::face)
        .Field("cloth", &EnterStandIn::cloth).Field("zoom", &EnterStandIn::zoomName);
  }
  Nullable<std::string> characterName() const override { return who; }
  Nullable<std::string> expression() const override { return face; }
  Nullable<std::string> avatar() const override { return cloth; }
  Nullable<std::vector<Nullable<std::string>>> adornment() const override { return std::nullopt; }
  Nullable<std::string> zoom() const override { return zoomName; }
};

class LeaveStandIn : public Framework::Command, public Framework::IStageExit {
 public:
  Nullable<std::string> who;
  // A departure moves the remaining characters unless the document turns this off.
  bool move = true;
  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>& type) {
    type.Named("LeaveStandIn").Field("name", &LeaveStandIn::who).Field("reposition", &LeaveStandIn::move);
  }
  Nullable<std::string> characterName() const override { return who; }
  bool reposition() const override { return move; }
};

// Serves two interfaces, so one document entry can feed both the music replay and the background
// replay. It is an ILocationCommand by type even when the document gives no place.
class MusicStandIn : public Framework::Command, public Framework::IMusicPlay, public Framework::ILocationCommand {
 public:
  Nullable<std::string> music, place;
  bool oneShot = false;
  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>& type) {
    type.Named("MusicStandIn").Field("event", &MusicStandIn::music).Field("oneShot", &MusicStandIn::oneShot)
        .Field("place", &MusicStandIn::place);
  }
  Nullable<std::string> eventName() const override { return music; }
  bool isOneShot() const override { return oneShot; }
  Nullable<std::string> backgroundName() const override { return place; }
};

class StopStandIn : public Framework::Command, public Framework::IMusicStop {
 public:
  Nullable<std::string> music;
  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>& type) {
    type.Named("StopStandIn").Field("event", &StopStandIn::music);
  }
  Nullable<std::string> eventName() const override { return music; }
};

}  // namespace story_test

// The documents below refer to these types by the strings passed to Named, so a rename has to
// change both.
LNF_STORY_COMMAND(story_test::EnterStandIn, Framework::Command);
LNF_STORY_COMMAND(story_test::LeaveStandIn, Framework::Command);
LNF_STORY_COMMAND(story_test::MusicStandIn, Framework::Command);
LNF_STORY_COMMAND(story_test::StopStandIn, Framework::Command);

namespace story_test {
namespace {

using Framework::CharacterPosition;
using Framework::StoryUtils;
using Slots = std::map<CharacterPosition, std::string>;
constexpr auto M = CharacterPosition::Middle;
constexpr auto L = CharacterPosition::Left;
constexpr auto R = CharacterPosition::Right;

// The doubled braces are escapes for Format and come out single: Enter(1, "A") gives {"type":
// "EnterStandIn", "itemId": 1, "name": "A"}. The name is inserted as it is, so it must not contain
// quotes or backslashes.
std::string Enter(int id, const char* who) {
  return engine::text::Format(R"({{"type": "EnterStandIn", "itemId": {0}, "name": "{1}"}})", id, who);
}
// Passing false for reposition keeps the others in their slots, which is how the cases below reach
// a state with a single side filled.
std::string Leave(int id, const char* who, bool reposition = true) {
  return engine::text::Format(R"({{"type": "LeaveStandIn", "itemId": {0}, "name": "{1}", "reposition": {2}}})", id, who,
                              reposition ? "true" : "false");
}

class StoryUtilsTest : public StoryFixture {
 protected:
  // The base fixture comes first because it creates the engine and the services. Settings are
  // unloaded before the folder changes, so that none from an earlier folder are carried into this
  // test.
  void SetUp() override {
    StoryFixture::SetUp();
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
  }
  void TearDown() override {
    // Undoes SetUp in reverse, so the next test does not start with settings read from the source
    // tree.
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData({});
    StoryFixture::TearDown();
  }
  // A story of one node with the commands followed by a last one (id 999);
  // answers the node and the last one's position.
  std::pair<Framework::Node*, int> OneNode(const std::string& commands) {
    // The final Rec is joined on with a comma, so commands must hold at least one entry or the
    // list is not valid JSON. Node id 500 is passed as the first node as well and must match.
    Framework::Story* story = Instantiate(Document(R"({"itemId": 500, "m_NodeName": "A", "m_CommandList": [)" + commands +
                                                   R"(, {"type": "Rec", "itemId": 999}]})", 500));
    Framework::Node* node = NodeNamed(story, "A");
    // With two commands given, the list has three entries and the answer is position 2.
    return {node, static_cast<int>(node->commandList().size()) - 1};
  }
};

// The slot rules are one alone in the middle, two at left and right, three in all slots. In "left
// only", A and B stand right and left, and A leaves without repositioning, so B stays left and C
// takes the right. Had B been moved to the middle, C would have sent it right and taken the left,
// giving the opposite result.
TEST_F(StoryUtilsTest, SlotReplay) {
  const struct {
    const char* name;
    std::string commands;
    Slots expected;
  } cases[] = {
      {"one enters the middle", Enter(1, "A"), {{M, "A"}}},
      {"the second sends the first right and takes the left", Enter(1, "A") + "," + Enter(2, "B"), {{L, "B"}, {R, "A"}}},
      {"the third takes the middle", Enter(1, "A") + "," + Enter(2, "B") + "," + Enter(3, "C"), {{M, "C"}, {L, "B"}, {R, "A"}}},
      {"right only: the newcomer goes left", Enter(1, "A") + "," + Enter(2, "B") + "," + Leave(3, "B", false) + "," + Enter(4, "C"),
       {{L, "C"}, {R, "A"}}},
      {"left only: the newcomer goes right", Enter(1, "A") + "," + Enter(2, "B") + "," + Leave(3, "A", false) + "," + Enter(4, "C"),
       {{L, "B"}, {R, "C"}}},
      {"the middle leaving with both sides keeps them", Enter(1, "A") + "," + Enter(2, "B") + "," + Enter(3, "C") + "," + Leave(4, "C"),
       {{L, "B"}, {R, "A"}}},
      {"the right leaving: the middle moves right",
       Enter(1, "A") + "," + Enter(2, "B") + "," + Enter(3, "C") + "," + Leave(4, "A"), {{L, "B"}, {R, "C"}}},
      {"the left leaving: the middle moves left",
       Enter(1, "A") + "," + Enter(2, "B") + "," + Enter(3, "C") + "," + Leave(4, "B"), {{L, "C"}, {R, "A"}}},
      {"the left leaving, the right alone moves to the middle", Enter(1, "A") + "," + Enter(2, "B") + "," + Leave(3, "B"), {{M, "A"}}},
      {"the right leaving, the left alone moves to the middle", Enter(1, "A") + "," + Enter(2, "B") + "," + Leave(3, "A"), {{M, "B"}}},
      {"a fourth cannot enter", Enter(1, "A") + "," + Enter(2, "B") + "," + Enter(3, "C") + "," + Enter(4, "D"),
       {{M, "C"}, {L, "B"}, {R, "A"}}},
      {"twice the same is ignored", Enter(1, "A") + "," + Enter(2, "A"), {{M, "A"}}},
      {"leaving unseen is ignored", Enter(1, "A") + "," + Leave(2, "Z"), {{M, "A"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case adds another story to the same scene. NodeNamed searches only below the story it
    // is given, so the repeated node name does no harm.
    auto [node, index] = OneNode(c.commands);
    EXPECT_EQ(StoryUtils::GetOnScreenCharacterNames(node, index), c.expected);
  }
}

TEST_F(StoryUtilsTest, ReplayProblemsAreLoggedAsPlainMessages) {
  engine::test::LogCapture log;
  // The index in the messages is the position in the node, counted from 0, not the itemId: the
  // second Enter has id 2 but is reported as 1.
  auto [node, index] = OneNode(Enter(1, "A") + "," + Enter(2, "A") + "," + Leave(3, "Z"));
  StoryUtils::GetOnScreenCharacterNames(node, index);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Node:A Index:1 The Character \"A\" is already entering in the first place."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Node:A Index:2 The Character \"Z\" is leaving without having entered in the first place."));
}

TEST_F(StoryUtilsTest, MusicAndBackgroundReplay) {
  auto [node, index] = OneNode(R"({"type": "MusicStandIn", "itemId": 1, "event": "x", "place": "harbor"},
      {"type": "MusicStandIn", "itemId": 2, "event": "x"}, {"type": "MusicStandIn", "itemId": 3, "event": "gull", "oneShot": true},
      {"type": "StopStandIn", "itemId": 4, "event": "x"}, {"type": "MusicStandIn", "itemId": 5, "event": "y", "place": ""})");
  // Starts and stops are counted, not merged: x starts twice, the one-shot gull is left out, the
  // stop takes away one x, and y follows, which leaves x and y.
  EXPECT_EQ(StoryUtils::GetPlayingMusic(node, index), (std::vector<std::string>{"x", "y"}));
  // The last location names no background.
  EXPECT_EQ(StoryUtils::GetLastBackgroundName(node, index), std::nullopt);
  // Looking back from position 1 leaves just the first command, whose place is harbor.
  EXPECT_EQ(StoryUtils::GetLastBackgroundName(node, 1), std::optional<std::string>("harbor"));
  // Position 4 is the command that starts y. The command at the given position does not count yet,
  // so only the remaining x is playing.
  EXPECT_EQ(StoryUtils::GetPlayingMusic(node, 4), (std::vector<std::string>{"x"}));
}

TEST_F(StoryUtilsTest, SnapshotsTakeTheNearestValuesAndTheDefaults) {
  auto [node, index] = OneNode(R"({"type": "EnterStandIn", "itemId": 1, "name": "Mara", "face": "smile", "cloth": "", "zoom": "ZoomIn"},
      {"type": "EnterStandIn", "itemId": 2, "name": "Tobin", "cloth": "fisher"})");
  LnF::Game::Data::ProgressionSnapshot save;
  // Mara enters the middle and is sent right when Tobin enters and takes the left, so Tobin comes
  // first in the list although he entered second.
  StoryUtils::GetOnScreenCharacters(node, index, save);
  ASSERT_TRUE(save.characters);
  ASSERT_EQ(save.characters->size(), 2u);
  const auto& tobin = *save.characters->at(0);  // Left before Right
  const auto& mara = *save.characters->at(1);
  EXPECT_EQ(tobin.charaPosition, static_cast<int>(L));
  // Tobin's entry has no face and no zoom, so both come from the defaults. Mara's smile is not
  // carried over to him.
  EXPECT_EQ(tobin.charaExpression, std::optional<std::string>("Face-Normal"));
  EXPECT_EQ(tobin.charaAvatar, std::optional<std::string>("fisher"));
  EXPECT_EQ(tobin.charaZoom, std::optional<std::string>("Normal"));
  EXPECT_EQ(mara.charaName, std::optional<std::string>("Mara"));
  EXPECT_EQ(mara.charaExpression, std::optional<std::string>("smile"));
  EXPECT_EQ(mara.charaZoom, std::optional<std::string>("ZoomIn"));
  // A name, an expression and a zoom are not enough for a snapshot to count as ready; Mara's cloth
  // is empty in the document.
  EXPECT_FALSE(Framework::StoryUtils::IsCharacterSnapShotReady(mara));

  auto progression = StoryUtils::CreateSaveAtCommand(node, index);
  // Both ids are that of the command at the given position, the Rec appended by OneNode.
  EXPECT_EQ(progression->resumeCommandId, 999);
  EXPECT_EQ(progression->currentCommandId, 999);
  EXPECT_EQ(progression->snapshot->characters->size(), 2u);
}

TEST_F(StoryUtilsTest, TheBackwardWalkCrossesFirstInputNodesAndEndsOnACycle) {
  // One -> Two -> Three -> One (marked cycle): a walk from Three meets One's
  // first input node, Three, again and stops there.
  Framework::Story* story = Instantiate(Document(R"(
      {"itemId": 1, "m_NodeName": "One", "m_Outputs": [2], "m_CommandList": [
        {"type": "MusicStandIn", "itemId": 11, "event": "a"}, )" + Enter(12, "A") + R"(]},
      {"itemId": 2, "m_NodeName": "Two", "m_Outputs": [3], "m_CommandList": []},
      {"itemId": 3, "m_NodeName": "Three", "m_Outputs": [1], "m_cycle": true, "m_CommandList": [
        {"type": "MusicStandIn", "itemId": 31, "event": "b"}, {"type": "Rec", "itemId": 32}]})"));
  Framework::Node* three = NodeNamed(story, "Three");
  // One's first input is Three only after Three was enabled; Two is empty.
  EXPECT_EQ(StoryUtils::GetPlayingMusic(three, 1), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(StoryUtils::GetOnScreenCharacterNames(three, 1), (Slots{{M, "A"}}));
  // Counts the entries 11 and 31; a walk that did not stop at the cycle would meet 31 again.
  EXPECT_EQ(StoryUtils::GetPreviousCommandsQueue(three, 1, {typeid(MusicStandIn)}).size(), 2u);
  auto stack = StoryUtils::GetPreviousCommands(three, 1, {typeid(Framework::Command)});
  EXPECT_EQ(stack.top()->itemId(), 11);  // the earliest on top
  EXPECT_EQ(StoryUtils::GetLastCommand(three, 1, {typeid(EnterStandIn)})->itemId(), 12);
  // GetPreviousCommands above accepts the base type for the commands it collects, but
  // GetLastCommand finds nothing by it and has to be given the concrete type.
  EXPECT_EQ(StoryUtils::GetLastCommand(three, 1, {typeid(Framework::Command)}), nullptr);
}

}  // namespace
}  // namespace story_test
