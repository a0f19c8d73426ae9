#include "StoryTestSupport.h"
#include "story/commands/Dialogue.h"

namespace story_test {
namespace {

using Framework::Dialogue;

class DialogueChainTest : public StoryFixture {};

// Two lines of one speaker and kind keep one box open; a different speaker
// or kind, or a block command between them, breaks the chain.
TEST_F(DialogueChainTest, AdjacentLinesOfOneSpeakerShareTheBox) {
  struct Case {
    const char* name;
    const char* first;
    const char* between;
    const char* second;
    bool chained;
  };
  const char* mara = R"("m_CharacterName": "Mara")";
  const Case cases[] = {
      {"the same speaker", mara, "", mara, true},
      {"another speaker", mara, "", R"("m_CharacterName": "Tobin")", false},
      {"narration after speech", mara, "", R"("m_CharacterName": "Mara", "m_IsNarrative": true)", false},
      {"two narrations", R"("m_IsNarrative": true)", "", R"("m_IsNarrative": true)", true},
      {"a thought after the player's speech", R"("m_CharacterName": "Player")", "",
       R"("m_CharacterName": "Player", "m_IsThinking": true)", false},
      {"only the player thinks", mara, "", R"("m_CharacterName": "Mara", "m_IsThinking": true)", true},
      {"a block command between", mara, R"({"type": "Blocker", "itemId": 150},)", mara, false},
      {"another command between", mara, R"({"type": "Rec", "itemId": 150},)", mara, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string nodes = std::string(R"({"itemId": 1, "m_NodeName": "One", "m_CommandList": [)") +
                              R"({"type": "Dialogue", "itemId": 101, )" + c.first + "}, " + c.between +
                              R"({"type": "Dialogue", "itemId": 102, )" + c.second + "}]}";
    Framework::Story* story = Instantiate(Document(nodes));
    Frames(1);
    auto* first = dynamic_cast<Dialogue*>(CommandWithId(story, 101));
    auto* second = dynamic_cast<Dialogue*>(CommandWithId(story, 102));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->fadeWhenDone, !c.chained);
    EXPECT_EQ(second->animateStart, !c.chained);
    EXPECT_TRUE(first->animateStart);
    EXPECT_TRUE(second->fadeWhenDone);
    engine::Object::DestroyImmediate(story->gameObject());
  }
}

TEST_F(DialogueChainTest, TheSearchesFindTheNearestLine) {
  Framework::Story* story = Instantiate(Document(R"({"itemId": 1, "m_NodeName": "One", "m_CommandList": [
      {"type": "Dialogue", "itemId": 101}, {"type": "Rec", "itemId": 102}, {"type": "Blocker", "itemId": 103},
      {"type": "Dialogue", "itemId": 104}]})"));
  Frames(1);
  Framework::Node* node = NodeNamed(story, "One");
  EXPECT_EQ(Dialogue::GetNextDialogue(node, 0, true), CommandWithId(story, 101)) << "at or after the position";
  EXPECT_EQ(Dialogue::GetNextDialogue(node, 1, true), nullptr) << "stopped by the block";
  EXPECT_EQ(Dialogue::GetNextDialogue(node, 1), CommandWithId(story, 104));
  EXPECT_EQ(Dialogue::GetLastDialogue(node, 3, true), nullptr);
  EXPECT_EQ(Dialogue::GetLastDialogue(node, 3), CommandWithId(story, 101));
  EXPECT_EQ(Dialogue::GetLastDialogue(node, 0), nullptr);
}

}  // namespace
}  // namespace story_test
