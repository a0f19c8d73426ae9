/*
 * Loads small story documents, lets one frame pass and reads the flags the Dialogue lines then
 * carry; no test here calls Execute. The flags say whether a line animates its box open, closes it
 * when done, waits for a tap or follows a choice. They depend on neighbouring commands and on
 * linked nodes, so the documents vary what stands around the lines. The checks come after the
 * frame, because the flags are not settled before it.
 */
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
  // m_IsThinking separates two lines of Player but not two of Mara, and two narrations chain
  // without a character name. Of the commands placed between, Blocker breaks the chain and Rec
  // does not.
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
    // The text in between brings its own trailing comma, so an empty one still leaves a valid
    // list; the line texts follow a comma and must not be empty.
    const std::string nodes = std::string(R"({"itemId": 1, "m_NodeName": "One", "m_CommandList": [)") +
                              R"({"type": "Dialogue", "itemId": 101, )" + c.first + "}, " + c.between +
                              R"({"type": "Dialogue", "itemId": 102, )" + c.second + "}]}";
    Framework::Story* story = Instantiate(Document(nodes));
    Frames(1);
    auto* first = dynamic_cast<Dialogue*>(CommandWithId(story, 101));
    auto* second = dynamic_cast<Dialogue*>(CommandWithId(story, 102));
    ASSERT_TRUE(first && second);
    // A chain shows on both sides: the first line leaves the box open and the second skips its
    // opening animation. The outer flags below stay true, since no line comes before 101 or after
    // 102.
    EXPECT_EQ(first->fadeWhenDone, !c.chained);
    EXPECT_EQ(second->animateStart, !c.chained);
    EXPECT_TRUE(first->animateStart);
    EXPECT_TRUE(second->fadeWhenDone);
    // Removed at once, so the next case starts without a story that uses the same ids.
    engine::Object::DestroyImmediate(story->gameObject());
  }
}

TEST_F(DialogueChainTest, TheSearchesFindTheNearestLine) {
  Framework::Story* story = Instantiate(Document(R"({"itemId": 1, "m_NodeName": "One", "m_CommandList": [
      {"type": "Dialogue", "itemId": 101}, {"type": "Rec", "itemId": 102}, {"type": "Blocker", "itemId": 103},
      {"type": "Dialogue", "itemId": 104}]})"));
  Frames(1);
  Framework::Node* node = NodeNamed(story, "One");
  // Positions are 0 for 101, 1 for Rec, 2 for Blocker and 3 for 104. The forward search includes
  // its starting position; the backward one does not, since from 3 it returns 101. With true as
  // the last argument, a block command on the way ends the search with null.
  EXPECT_EQ(Dialogue::GetNextDialogue(node, 0, true), CommandWithId(story, 101)) << "at or after the position";
  EXPECT_EQ(Dialogue::GetNextDialogue(node, 1, true), nullptr) << "stopped by the block";
  EXPECT_EQ(Dialogue::GetNextDialogue(node, 1), CommandWithId(story, 104));
  EXPECT_EQ(Dialogue::GetLastDialogue(node, 3, true), nullptr);
  EXPECT_EQ(Dialogue::GetLastDialogue(node, 3), CommandWithId(story, 101));
  EXPECT_EQ(Dialogue::GetLastDialogue(node, 0), nullptr);
}

// A choice marks the first line of each branch, and the last line before it
// waits for a tap and closes its box, whatever its neighbours set; first in
// its node, the last line of each node that leads to it.
TEST_F(DialogueChainTest, AChoicePreparesTheLinesAroundIt) {
  Framework::Story* story = Instantiate(Document(R"(
      {"itemId": 1, "m_NodeName": "One", "m_Outputs": [2, 3], "m_CommandList": [
        {"type": "Dialogue", "itemId": 101, "m_CharacterName": "Mara"},
        {"type": "Dialogue", "itemId": 102, "m_CharacterName": "Mara"},
        {"type": "Rec", "itemId": 103},
        {"type": "Choice", "itemId": 104, "m_TargetNodes": [2, 3]}]},
      {"itemId": 2, "m_NodeName": "Two", "m_Outputs": [5], "m_CommandList": [
        {"type": "Rec", "itemId": 201}, {"type": "Dialogue", "itemId": 202}, {"type": "Dialogue", "itemId": 203},
        {"type": "Link", "itemId": 204, "m_TargetNodes": [5]}]},
      {"itemId": 3, "m_NodeName": "Three", "m_Outputs": [5], "m_CommandList": [
        {"type": "Dialogue", "itemId": 301, "m_CharacterName": "Tobin"}, {"type": "Rec", "itemId": 302}]},
      {"itemId": 5, "m_NodeName": "Five", "m_Outputs": [], "m_CommandList": [
        {"type": "Choice", "itemId": 501, "m_TargetNodes": [2]}]})"));
  auto line = [&](int32_t id) { return dynamic_cast<Dialogue*>(CommandWithId(story, id)); };
  // Cleared before the frame, so the true read afterwards must have been set during it.
  line(102)->waitForClick = false;
  Frames(1);
  EXPECT_TRUE(line(102)->waitForClick);
  EXPECT_TRUE(line(102)->fadeWhenDone);
  line(102)->SetFadeWhenDone(false);
  EXPECT_TRUE(line(102)->fadeWhenDone) << "the choice's mark holds";
  EXPECT_FALSE(line(101)->fadeWhenDone) << "101 and 102 still share the box";
  // 202 is marked although Rec 201 precedes it: the first line counts, not the first command.
  EXPECT_TRUE(line(202)->isAfterChoice);
  EXPECT_FALSE(line(203)->isAfterChoice);
  // 301 is the only line of Three, so it is marked as the first after choice 104 and as the last
  // before choice 501.
  EXPECT_TRUE(line(301)->isAfterChoice);
  // Choice 501 is first in its node: the lines before the last command of Two and Three.
  EXPECT_TRUE(line(203)->fadeWhenDone);
  EXPECT_TRUE(line(203)->waitForClick);
  line(203)->SetFadeWhenDone(false);
  EXPECT_TRUE(line(203)->fadeWhenDone) << "marked through the input node";
  EXPECT_TRUE(line(301)->fadeWhenDone);
}

}  // namespace
}  // namespace story_test
