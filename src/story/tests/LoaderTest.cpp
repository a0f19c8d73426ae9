#include <filesystem>
#include <map>

#include "StoryTestSupport.h"
#include "engine/io/File.h"
#include "engine/json/JsonValue.h"
#include "story/commands/Link.h"

namespace story_test {
namespace {

using engine::json::JsonValue;
using Framework::StoryDocumentError;
using Framework::StoryDocumentException;
using Framework::StoryDocumentLoader;

// Stand-ins for the command classes later libraries bring, registered only
// while the real ones are absent; they keep their fields as written.
template <int N>
class SampleCommand : public Framework::Command {
 public:
  // Holds the raw JSON of each field by name, except the target nodes.
  std::map<std::string, JsonValue> values;
  // A typed member rather than raw JSON, so the ids are turned into references to nodes. The graph
  // can then be followed from a choice to its targets.
  std::vector<engine::Handle<Framework::Node>> targets;

  // Left empty because the fields depend on the name and are added in RegisterSample.
  static void DescribeCommand(Framework::CommandTypeBuilder<SampleCommand>&) {}
};

// N has no meaning as a number. It makes a separate C++ class for each command name, since the
// catalogue does not accept the same type twice.
template <int N>
void RegisterSample(const char* name, std::vector<std::string> fields) {
  if (Framework::CommandCatalogue::Find(name)) return;
  Framework::CommandTypeBuilder<SampleCommand<N>> type;
  type.Named(name);
  for (const auto& field : fields) {
    if (field == "m_TargetNodes") {
      type.Field("m_TargetNodes", &SampleCommand<N>::targets);
      continue;
    }
    // The first function accepts a value of whatever kind without looking at it, the second stores
    // it under the field's name. The name is captured by value because the functions outlive this
    // loop and the list it walks.
    type.Custom(
        field, [](const JsonValue&, std::vector<int32_t>&) {},
        [field](Framework::Command& c, const JsonValue& v, const Framework::NodeLookup&) {
          // The cast holds because this function is registered for this one type only.
          static_cast<SampleCommand<N>&>(c).values[field] = v;
        });
  }
  Framework::CommandCatalogue::Register(std::move(type).Build());
}

void RegisterSampleCommands() {
  // The catalogue lasts as long as the process, so one pass is enough.
  static bool done = false;
  if (done) return;
  done = true;
  const std::vector<std::string> line = {"storyText", "m_CharacterName", "m_IsNarrative", "m_IsThinking",
                                         "m_OverridingName"};
  std::vector<std::string> lineWithExpression = line;
  lineWithExpression.push_back("Expression");
  RegisterSample<0>("Location", {"m_BackgroundName"});
  RegisterSample<1>("PlayMusic", {"Event"});
  RegisterSample<2>("FadeIn", {"m_FadeInColor", "m_fadeTime"});
  RegisterSample<3>("CharacterEnter", {"m_CharacterName", "Expression", "Avatar"});
  RegisterSample<4>("Dialogue", line);
  RegisterSample<5>("DialogueWithExpression", lineWithExpression);
  RegisterSample<6>("EnterPlayerName", {});
  // A command that leads to other nodes must list m_TargetNodes; otherwise the field would be
  // refused as unknown.
  RegisterSample<7>("AffinityChoice", {"m_TargetNodes", "m_Texts", "m_Scores"});
  RegisterSample<8>("CharacterExpression", {"m_CharacterName", "Expression"});
  RegisterSample<9>("CharacterLeave", {"m_CharacterName"});
  RegisterSample<10>("StoryEnd", {});
  RegisterSample<11>("AffinityCheck", {"m_TargetNodes", "m_RequiredScore", "m_SecretSceneName"});
  RegisterSample<12>("Choice", {"m_TargetNodes", "m_Texts"});
}

std::filesystem::path StoriesFolder() { return std::filesystem::path(LNF_SOURCE_DIR) / "content" / "stories"; }

// The episode configuration's branches, each its command ids in order.
std::map<std::string, std::vector<std::vector<int64_t>>> ConfiguredBranches() {
  std::string text;
  // Only an EXPECT is possible here, because the ASSERT macros return without a value and this
  // function has one to return.
  EXPECT_TRUE(engine::File::ReadAll(std::filesystem::path(LNF_SOURCE_DIR) / "content/GameConfig/config_all.json", text));
  const JsonValue config = JsonValue::Parse(text);
  std::map<std::string, std::vector<std::vector<int64_t>>> out;
  // The lookups are followed without checks, so the file must have this exact nesting. Only the
  // first entry of "conf" is read.
  for (const auto& output : config.Find("game")->Find("conf")->At(0).Find("json_outputs")->Items()) {
    if (output.Find("config_key")->AsString() != "Story") continue;
    for (const auto& season : output.Find("json_output")->Find("seasons")->Items()) {
      for (const auto& episode : season.Find("episodes")->Items()) {
        auto& branches = out[episode.Find("id")->AsString()];
        // Starts the first branch, so there is always one to append to. The loop after the
        // commands removes empty branches at the end only; an empty one between two others stays
        // and has to match an empty node.
        branches.emplace_back();
        for (const auto& command : episode.Find("commands")->Items()) {
          const int64_t id = command.Find("commandId")->AsInt64();
          // An id of zero or less is no command but the border between two branches: 101, 102, 0,
          // 201 gives {101, 102} and {201}.
          if (id > 0) {
            branches.back().push_back(id);
          } else {
            branches.emplace_back();
          }
        }
        while (!branches.empty() && branches.back().empty()) branches.pop_back();
      }
    }
  }
  return out;
}

TEST_F(StoryFixture, EverySampleDocumentLoadsWithTheConfiguredCommandsInItsNodes) {
  RegisterSampleCommands();
  const auto configured = ConfiguredBranches();
  int loadedDocuments = 0;
  for (const auto& file : std::filesystem::directory_iterator(StoriesFolder())) {
    if (file.path().extension() != ".json") continue;
    SCOPED_TRACE(file.path().string());
    // Declared outside the macro, which runs its statement in a scope of its own.
    Framework::Story* story = nullptr;
    ASSERT_NO_THROW(story = StoryDocumentLoader::LoadPrototypeFromFile(file.path()));
    ++loadedDocuments;
    // Padded to two digits, so season 1 and episode 2 give "S01E02", the form used as key in the
    // configuration.
    const std::string episodeId = engine::text::Format("S{0:00}E{1:00}", story->season(), story->episode());
    // Stops here for an unknown episode, before at() below would throw.
    ASSERT_TRUE(configured.count(episodeId));
    EXPECT_EQ(story->gameObject()->name(), episodeId);
    // Node i (breadth first is not the branch order; the document order is)
    // holds branch i's commands, plus the links between branches.
    std::vector<std::vector<int64_t>> branches;
    for (Framework::Node* node : story->gameObject()->GetComponentsInChildren<Framework::Node>(true)) {
      branches.emplace_back();
      for (const auto& c : node->commandList()) {
        // Links are left out because the configuration does not list them. The exact type is
        // compared, so a class derived from Link would count as a command of the branch.
        if (typeid(*c.Get()) != typeid(Framework::Link)) branches.back().push_back(c->itemId());
      }
    }
    EXPECT_EQ(branches, configured.at(episodeId));
    // Every command of the graph is reachable from the first node.
    size_t total = 0;
    for (Framework::Node* node : story->gameObject()->GetComponentsInChildren<Framework::Node>(true))
      total += node->commandList().size();
    // The traversal includes the links, so the total does too. Comparing sizes is enough as long
    // as the traversal visits each command once: a command that cannot be reached makes it
    // shorter.
    EXPECT_EQ(story->BFTraversal().size(), total);
  }
  // Each document was found in the configuration, so with one document per episode equal counts
  // mean that no configured episode lacks its file.
  EXPECT_EQ(loadedDocuments, static_cast<int>(configured.size()));
}

// The name becomes the test's name. The message part has to appear somewhere in the exception's
// text, so rewording the loader's messages can break a case.
struct BrokenCase {
  const char* name;
  std::string text;
  StoryDocumentError error;
  const char* messagePart;
};

// Must stay above the table: both are initialized at run time in the order they are written, and
// the table copies this text.
const std::string kNodeA = R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [{"type": "Rec", "itemId": 101}]})";

// Each document should break one rule only, so that the expected error is the first one met. The
// blank text is one byte over the limit and must fail for its size, not as bad JSON. Id 4294967396
// is 2^32 + 100, so cutting it to 32 bits would give a harmless looking 100. Nodes and commands
// share one set of ids, which is why command 1 inside node 1 counts as repeated. Node names are
// compared without case, so "a" repeats "A".
const BrokenCase kBrokenCases[] = {
    {"NotJson", "{\"format\": 1, ", StoryDocumentError::Malformed, "line 1"},
    {"Empty", "", StoryDocumentError::Malformed, ""},
    {"NotAnObject", "[1, 2]", StoryDocumentError::Malformed, "expects an object"},
    {"NoFormat", R"({"name": "S01E01", "m_FirstNode": 1, "nodes": []})", StoryDocumentError::Malformed, "\"format\""},
    {"LaterFormat", R"({"format": 2, "name": "x", "m_FirstNode": 1, "nodes": []})", StoryDocumentError::UnsupportedVersion,
     "format 2"},
    {"TooLarge", std::string(StoryDocumentLoader::MaxDocumentBytes + 1, ' '), StoryDocumentError::TooLarge, "bytes"},
    {"NodesNotAList", R"({"format": 1, "name": "x", "m_FirstNode": 1, "nodes": {}})", StoryDocumentError::Malformed,
     "\"nodes\""},
    {"UnknownTopField", R"({"format": 1, "name": "x", "m_FirstNode": 1, "nodes": [], "m_Speed": 3})",
     StoryDocumentError::UnknownField, "m_Speed"},
    {"NoFirstNode", Document(kNodeA, 7), StoryDocumentError::BrokenReference, "m_FirstNode"},
    {"UnknownCommandType",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [{"type": "Dialog", "itemId": 101}]})"),
     StoryDocumentError::UnknownCommandType, "\"Dialog\""},
    {"UnknownCommandField",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [{"type": "Rec", "itemId": 101, "speed": 1}]})"),
     StoryDocumentError::UnknownField, "speed"},
    {"FieldOfTheWrongKind",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [{"type": "Rec", "itemId": 101, "mode": 3}]})"),
     StoryDocumentError::BadField, "mode"},
    {"IdBeyond32Bits",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [{"type": "Rec", "itemId": 4294967396}]})"),
     StoryDocumentError::BadField, "32-bit"},
    {"RepeatedCommandId",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [
        {"type": "Rec", "itemId": 101}, {"type": "Rec", "itemId": 101}]})"),
     StoryDocumentError::RepeatedId, "101"},
    {"CommandIdOfANode",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [{"type": "Rec", "itemId": 1}]})"),
     StoryDocumentError::RepeatedId, "id 1"},
    {"RepeatedNodeNameInAnotherCase",
     Document(kNodeA + R"(, {"itemId": 2, "m_NodeName": "a", "m_CommandList": []})"), StoryDocumentError::RepeatedId,
     "\"a\""},
    {"OutputToNoNode", Document(R"({"itemId": 1, "m_NodeName": "A", "m_Outputs": [9]})"),
     StoryDocumentError::BrokenReference, "id 9"},
    {"LinkToNoNode",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [{"type": "Link", "itemId": 101, "m_TargetNodes": [9]}]})"),
     StoryDocumentError::BrokenReference, "m_TargetNodes"},
    {"CommandClaimingAnotherNode",
     Document(kNodeA + R"(, {"itemId": 2, "m_NodeName": "B", "m_CommandList": [
        {"type": "Rec", "itemId": 201, "m_Block": 1}]})"),
     StoryDocumentError::BrokenReference, "m_Node"},
    {"FieldUnderBothNames",
     Document(R"({"itemId": 1, "m_NodeName": "A", "commandList": [], "m_CommandList": []})"), StoryDocumentError::Malformed,
     "both"},
    {"NestedTooDeep", std::string(300, '[') + std::string(300, ']'), StoryDocumentError::Malformed, ""},
};

class BrokenDocumentTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDocumentTest, IsRefusedWithItsReason) {
  const BrokenCase& c = GetParam();
  try {
    // Parsing alone must find the fault. If it returns, FAIL reports it and leaves the test; an
    // exception of another type is not caught here and fails the test as well.
    StoryDocumentLoader::Parse(c.text);
    FAIL() << "accepted";
  } catch (const StoryDocumentException& e) {
    EXPECT_EQ(e.Error(), c.error) << e.what();
    // The numeric code must stay equal to the enum value.
    EXPECT_EQ(e.Code(), static_cast<int32_t>(c.error));
    EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Loader, BrokenDocumentTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryFixture, OlderFieldNamesAndTypeNamesReadLikeTheCurrentOnes) {
  // Node 1 mixes in the older spellings nodeName, commandList, commandId and targetBlock, and the
  // type name with its "Framework." prefix; node 2 uses the current ones. m_Block names the node
  // that holds the command, so it must be 1 here.
  Framework::Story* story = Instantiate(R"({"format": 1, "name": "Side", "m_Title": "Rain", "m_Season": 1,
      "m_Episode": 2, "m_IsSideEpisode": true, "localizationFile": "side_loc", "m_FirstNode": 1, "nodes": [
      {"itemId": 1, "nodeName": "A", "m_Outputs": [2], "commandList": [
        {"type": "Framework.Link", "commandId": 101, "targetBlock": [2], "m_Block": 1}]},
      {"itemId": 2, "m_NodeName": "B", "m_CommandList": []}]})");
  // A side episode is known by its bare name; the title "Rain" is not added, unlike for the main
  // episode below.
  EXPECT_EQ(story->ID(), "Side");
  EXPECT_EQ(story->locID(), "S1E2");
  EXPECT_EQ(story->localizationFile(), std::optional<std::string>("side_loc"));
  auto* link = dynamic_cast<Framework::Link*>(CommandWithId(story, 101));
  // The cast gives null if no command has id 101 or if it is not a Link, so the test stops before
  // using it.
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->node(), NodeNamed(story, "A"));
  // The copy's references point into the copy, not into the prototype.
  EXPECT_EQ(link->targets().at(0).Get(), NodeNamed(story, "B"));
  EXPECT_EQ(link->GetSummary(), "Target: B");
}

TEST_F(StoryFixture, TheIdOfAMainEpisodeHasPaddedNumbersAndItsTitle) {
  Framework::Story* story = Instantiate(R"({"format": 1, "name": "S01E02", "m_Title": "Rain", "m_Season": 1,
      "m_Episode": 2, "m_FirstNode": 1, "nodes": [{"itemId": 1, "m_NodeName": "A"}]})");
  EXPECT_EQ(story->ID(), "S01E02_Rain");
  // The localization id has no padding and no title, so it differs from the story's own id.
  EXPECT_EQ(story->locID(), "S1E2");
  // Id 1 belongs to the node, and the lookup covers commands only. The node has no command list at
  // all, which the loader accepts as an empty one.
  EXPECT_EQ(CommandWithId(story, 1), nullptr);
}

}  // namespace
}  // namespace story_test

#include "foundation/plainjson/PlainJsonMapping.h"
#include "story/graph/StoryAssetsInfo.h"

namespace story_test {
namespace {

TEST(StoryAssetsInfoTest, ReadsItsNameListsAsPacked) {
  auto info = Kestrix::BaseGame::PlainJsonMapping::Deserialize<Framework::StoryAssetsInfo>(
      R"({"characters": [{"assetName": "Mara"}, {"assetName": "Tobin"}], "backgrounds": [], "soundbanks": ["harbor"]})",
      Kestrix::BaseGame::PlainJsonSettings());
  ASSERT_NE(info, nullptr);
  // The lists are optional, so presence is checked before the size, and the size before the second
  // element is read.
  ASSERT_TRUE(info->characters);
  ASSERT_EQ(info->characters->size(), 2u);
  EXPECT_EQ(info->characters->at(1)->AssetName(), std::optional<std::string>("Tobin"));
  // A list written as [] must arrive as present and empty, not as absent.
  EXPECT_TRUE(info->backgrounds && info->backgrounds->empty());
  // Unlike the characters, which are objects with an assetName, the soundbanks are plain strings,
  // each of which may be null.
  EXPECT_EQ(info->soundbanks, (std::optional<std::vector<Nullable<std::string>>>{{"harbor"}}));
}

}  // namespace
}  // namespace story_test
