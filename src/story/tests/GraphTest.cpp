/*
 * Tests the story graph in play and in editing: when a link keeps the dialogue box open between
 * two lines, how a command hands over to the next, how names and item ids stay unique, and how
 * path lengths and the command menu come out. Most tests write a few JSON nodes, turn them into a
 * live story with Document and Instantiate, and then look up nodes by name and commands by item
 * id. Where a start hook or playback has to act first, the test advances frames before it reads
 * the result.
 */
#include "StoryTestSupport.h"
#include "story/commands/CommandInfoAttribute.h"
#include "story/commands/Link.h"

namespace story_test {
namespace {

// The two command strings are fragments of a JSON list, spliced into the document of the test
// below. The line before the link must have id 101 and the line in the target id 201, because the
// test looks them up by these numbers. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct LinkCase {
  const char* name;
  std::string before;  // commands of node A ahead of the link
  std::string target;  // commands of node B
  // True when both lines should share one open box: the first line does not fade when done, and
  // neither the link nor the second line animates its start.
  bool chained;
};

const LinkCase kLinkCases[] = {
    {"SameSpeakerAndKind", R"({"type": "Line", "itemId": 101, "speaker": "Mara"})",
     R"({"type": "Line", "itemId": 201, "speaker": "Mara"})", true},
    {"NarrationOnBothSides", R"({"type": "Line", "itemId": 101, "narrative": true})",
     R"({"type": "Line", "itemId": 201, "narrative": true})", true},
    {"AnotherSpeaker", R"({"type": "Line", "itemId": 101, "speaker": "Mara"})",
     R"({"type": "Line", "itemId": 201, "speaker": "Tobin"})", false},
    {"AThoughtAfterALine", R"({"type": "Line", "itemId": 101, "speaker": "Mara"})",
     R"({"type": "Line", "itemId": 201, "speaker": "Mara", "thinking": true})", false},
    {"APlayerLineAfterALine", R"({"type": "Line", "itemId": 101, "speaker": "Mara"})",
     R"({"type": "Line", "itemId": 201, "speaker": "Mara", "player": true})", false},
    {"ANonBlockingCommandFirstInTheTarget", R"({"type": "Line", "itemId": 101, "speaker": "Mara"})",
     R"({"type": "Rec", "itemId": 200}, {"type": "Line", "itemId": 201, "speaker": "Mara"})", true},
    {"ABlockingCommandFirstInTheTarget", R"({"type": "Line", "itemId": 101, "speaker": "Mara"})",
     R"({"type": "Blocker", "itemId": 200}, {"type": "Line", "itemId": 201, "speaker": "Mara"})", false},
    {"ABlockingCommandBetweenTheLineAndTheLink",
     R"({"type": "Line", "itemId": 101, "speaker": "Mara"}, {"type": "Blocker", "itemId": 102})",
     R"({"type": "Line", "itemId": 201, "speaker": "Mara"})", false},
    {"AnEmptyTarget", R"({"type": "Line", "itemId": 101, "speaker": "Mara"})", "", false},
};

class LinkStartTest : public StoryFixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkStartTest, KeepsTheBoxOpenOnlyForLinesThatBelongTogether) {
  const LinkCase& c = GetParam();
  // The link is written after a comma, so the fragment for node A must hold at least one command.
  // The one for node B may be empty, which gives an empty command list. Ids 1, 2 and 190 are taken
  // here and must not appear in the fragments.
  Framework::Story* story = Instantiate(Document(
      R"({"itemId": 1, "m_NodeName": "A", "m_Outputs": [2], "m_CommandList": [)" + c.before +
      R"(, {"type": "Link", "itemId": 190, "m_TargetNodes": [2]}]},
         {"itemId": 2, "m_NodeName": "B", "m_CommandList": [)" + c.target + "]}"));
  Frames(1);  // the link's start hook runs before its first update
  auto* link = dynamic_cast<Framework::Link*>(CommandWithId(story, 190));
  auto* before = dynamic_cast<Line*>(CommandWithId(story, 101));
  auto* after = dynamic_cast<Line*>(CommandWithId(story, 201));
  // Both flags are read before anything is executed, so the link must have settled them in its
  // start hook.
  EXPECT_EQ(before->fadeWhenDone, !c.chained);
  EXPECT_EQ(link->animateStart(), !c.chained);
  story->Execute(NodeNamed(story, "A"));
  Frames(8);
  // The second line's flag is read only after eight frames of play, when node A has had time to
  // hand over to node B.
  if (after) {
    EXPECT_EQ(after->animateStart, !c.chained);
  }
  if (c.chained) {
    EXPECT_EQ(link->nextDialogue(), after);
  }
}

INSTANTIATE_TEST_SUITE_P(Link, LinkStartTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryFixture, NodeNamesStayUniqueIgnoringCase) {
  Framework::Story* story = Instantiate(Document(R"({"itemId": 1, "m_NodeName": "N1"},
      {"itemId": 2, "m_NodeName": "N2"}, {"itemId": 3, "m_NodeName": "N3"})"));
  const struct {
    const char* node;
    const char* given;
    const char* kept;
  } steps[] = {{"N1", "Intro", "Intro"}, {"N2", "intro", "intro1"}, {"N3", "INTRO", "INTRO2"}};
  // The order of the steps matters, since each name is checked against those given before. "intro"
  // clashes with "Intro" and becomes "intro1"; "INTRO" clashes with "Intro", "INTRO1" with
  // "intro1", so the third node ends as "INTRO2". The number is added to the name as typed, with
  // its own case.
  for (const auto& step : steps) {
    Framework::Node* node = NodeNamed(story, step.node);
    node->SetNodeName(step.given);
    EXPECT_EQ(node->nodeName(), step.kept);
    EXPECT_EQ(node->gameObject()->name(), step.kept);
  }
  // Renaming a node to its own name keeps it; blanks become "New Node".
  Framework::Node* first = NodeNamed(story, "Intro");
  // The blanks around the name are dropped as well, and the node does not clash with itself, so no
  // number is added.
  first->SetNodeName("  Intro ");
  EXPECT_EQ(first->nodeName(), "Intro");
  first->SetNodeName("   ");
  EXPECT_EQ(first->nodeName(), "New Node");
}

TEST_F(StoryFixture, ContinueTwiceRaisesTheEndAgainButHandsOverOnce) {
  Framework::Story* story = Instantiate(Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [
      {"type": "Rec", "itemId": 101, "mode": "hold"}, {"type": "Rec", "itemId": 102, "mode": "hold"}]})"));
  Framework::Command* first = CommandWithId(story, 101);
  int ends = 0;
  std::vector<Framework::Command*> handed;
  first->onCommandEnd().Add([&](Framework::Command*) { ++ends; });
  // The callback receives the command that should run next. It only collects it here, so command
  // 102 does not start by itself.
  first->Execute([&](Framework::Command* next) { handed.push_back(next); });
  EXPECT_TRUE(first->isExecuting());
  first->Continue();
  first->Continue();
  EXPECT_EQ(ends, 2);
  // The whole list is compared, so a second handover of the same command would fail here too,
  // although the end event was raised twice.
  EXPECT_EQ(handed, std::vector<Framework::Command*>{CommandWithId(story, 102)});
  EXPECT_FALSE(first->isExecuting());
  // The last command of a node hands over none.
  Framework::Command* last = CommandWithId(story, 102);
  last->Execute([&](Framework::Command* next) { handed.push_back(next); });
  last->Continue();
  // A null entry was really pushed: had the callback not run, the last entry would still be
  // command 102.
  EXPECT_EQ(handed.back(), nullptr);
  EXPECT_EQ(first->GetStoryLocalizationId(), "S1E1");
  EXPECT_TRUE(first->Find("101"));
  // Leading digits that match are not enough for a hit.
  EXPECT_FALSE(first->Find("101x"));
  // Command 101 comes before 102 both by id and by its place in the node, so this result does not
  // tell which of them is compared.
  EXPECT_EQ(first->CompareTo(*last), -1);
}

TEST_F(StoryFixture, ACommandOutsideAnyNodeHasIndexZeroAndNoNext) {
  // The object has no node or story around it, so each lookup below must cope with finding none
  // and return its neutral value.
  engine::GameObject* object = engine::GameObject::Create("Loose");
  Rec* loose = object->AddComponent<Rec>();
  EXPECT_EQ(loose->editorIndex(), 0);
  EXPECT_EQ(loose->NextCommand(), nullptr);
  EXPECT_EQ(loose->GetStory(), nullptr);
  EXPECT_EQ(loose->GetStoryLocalizationId(), "");
}

TEST_F(StoryFixture, ItemIdsAreRepairedToBeUniqueAndUnreferencedCommandsGo) {
  Framework::Story* story = Instantiate(Document(R"({"itemId": 1, "m_NodeName": "A", "m_Outputs": [2],
      "m_CommandList": [{"type": "Rec", "itemId": 10}, {"type": "Rec", "itemId": 11}]},
      {"itemId": 2, "m_NodeName": "B", "m_CommandList": []})"));
  // One more than the highest id in use, with nodes and commands counted together: 1, 2, 10 and 11
  // give 12.
  EXPECT_EQ(story->NextItemId(), 12);
  CommandWithId(story, 11)->SetItemId(10);
  NodeNamed(story, "B")->SetItemId(-1);
  // The ids are now 1 and -1 for the nodes and 10 twice for the commands. The highest is 10, so
  // node B gets 11 and one of the two commands gets 12. A repair that took the commands first
  // would give these two numbers the other way round.
  story->CheckItemIds();
  EXPECT_EQ(NodeNamed(story, "B")->itemId(), 11);
  EXPECT_NE(CommandWithId(story, 12), nullptr);
  // A command no node lists is destroyed at once.
  NodeNamed(story, "B")->gameObject()->AddComponent<Rec>();
  engine::test::LogCapture log;
  story->CleanupComponents();
  // The two that remain are the commands listed by node A.
  EXPECT_EQ(story->gameObject()->GetComponentsInChildren<Framework::Command>(true).size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "will be deleted because it was unreferenced."));
}

TEST_F(StoryFixture, SiblingsAreTheOtherOutputsOfTheFirstInputNode) {
  Framework::Story* story = Instantiate(Document(R"({"itemId": 1, "m_NodeName": "A", "m_Outputs": [2, 3, 4]},
      {"itemId": 2, "m_NodeName": "B"}, {"itemId": 3, "m_NodeName": "C"}, {"itemId": 4, "m_NodeName": "D"})"));
  Framework::Node* c = NodeNamed(story, "C");
  // A is the first input of C and its outputs are B, C and D. Leaving out C itself gives B and D,
  // in the order of the outputs.
  EXPECT_EQ(Framework::Node::GetSiblings(*c),
            (std::vector<Framework::Node*>{NodeNamed(story, "B"), NodeNamed(story, "D")}));
  engine::test::LogCapture log;
  EXPECT_TRUE(Framework::Node::GetSiblings(*NodeNamed(story, "A")).empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "A does not have input nodes so it cannot have siblings."));
}

TEST_F(StoryFixture, ProgressionBoundsAreLongestPathsAndCyclesAreSkipped) {
  // A -> B -> D, A -> C -> D, D -> A (a cycle back to the start).
  Framework::Story* story = Instantiate(Document(R"({"itemId": 1, "m_NodeName": "A", "m_Outputs": [2, 3]},
      {"itemId": 2, "m_NodeName": "B", "m_Outputs": [4]}, {"itemId": 3, "m_NodeName": "C", "m_Outputs": [4]},
      {"itemId": 4, "m_NodeName": "D", "m_Outputs": [1], "m_cycle": true})"));
  engine::test::LogCapture log;
  // Starting from 0 at A, the longest way is A, B, D or A, C, D. The result 3 equals the number of
  // nodes on it, while the bounds below are 2, the number of steps. The edge from D back to A is
  // skipped with a warning; following it would never end.
  EXPECT_EQ(story->ComputeLocationProgression(NodeNamed(story, "A"), 0), 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Skipping node in progression computation"));
  EXPECT_EQ(NodeNamed(story, "D")->maxPreviousNode, 2);
  EXPECT_EQ(NodeNamed(story, "A")->maxNextNode, 2);
  story->RefreshProgression(NodeNamed(story, "A"));
  // The refresh puts the bounds back to -1, and it reaches D although only A was passed in.
  EXPECT_EQ(NodeNamed(story, "A")->maxNextNode, -1);
  EXPECT_EQ(NodeNamed(story, "D")->maxPreviousNode, -1);
}

TEST(CommandMenuTest, OneEntryPerMenuKeyTheHigherPriorityWinsTheFirstOnATie) {
  using Framework::CommandInfoAttribute;
  using Framework::StoryEditingMode;
  // Three separate types are needed because the catalogue and the menu identify a command by its
  // C++ type.
  struct A : Rec {};
  struct B : Rec {};
  struct C : Rec {};
  // The first argument only carries the type to register; its value is not used.
  auto reg = [](auto tag, int priority, const char* name) {
    using T = decltype(tag);
    Framework::CommandTypeBuilder<T> type;
    type.Named(name).Info(CommandInfoAttribute("Test", "Same", "", StoryEditingMode::Full, priority));
    Framework::CommandCatalogue::Register(std::move(type).Build());
  };
  reg(A{}, 0, "MenuA");
  reg(B{}, 0, "MenuB");
  reg(C{}, 2, "MenuC");
  // A and B share a menu key and a priority, so A stays because it comes first. Link has a key of
  // its own, which makes two entries.
  auto menu = CommandInfoAttribute::GetFilteredCommandInfoAttribute({typeid(A), typeid(B), typeid(Framework::Link)});
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].first, std::type_index(typeid(A)));
  EXPECT_EQ(menu[1].second.CommandName, "Link");
  // C stands after A in the list but has priority 2 against 0, so it takes the shared entry.
  menu = CommandInfoAttribute::GetFilteredCommandInfoAttribute({typeid(A), typeid(C), typeid(B)});
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].first, std::type_index(typeid(C)));
  // Category first ("Flow" before "Test"), then the name.
  auto all = CommandInfoAttribute::GetFilteredCommandInfoAttribute({typeid(C), typeid(Framework::Link)});
  // The entries come in the order asked for, not sorted: C of "Test" is first here and compares
  // greater than Link of "Flow".
  EXPECT_GT(CommandInfoAttribute::CompareCommandAttributes(all[0], all[1]), 0);
  EXPECT_TRUE(Framework::CommandCatalogue::DerivesFrom(typeid(Framework::Link), typeid(Framework::Command)));
  // A new name does not help, as type A is already registered.
  EXPECT_THROW(reg(A{}, 0, "MenuA2"), std::logic_error);
}

}  // namespace
}  // namespace story_test
