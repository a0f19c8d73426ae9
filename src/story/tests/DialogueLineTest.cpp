/*
 * Plays stories of one line and follows that line from its text through the tap and the check to
 * the next command. The text comes from the cache, or from a ReadCommandList request when Cache
 * was not called before Play. A passed check costs 10 energy, moves the position and reports the
 * progression; a failed one leaves the story where it is. Boxes, shop, overlay, audio and story
 * flow write to one journal, so the tests compare the order of events as well as their presence.
 */
#include "LineTestSupport.h"
#include "engine/ui/text/Label.h"
#include "story/commands/Dialogue.h"
#include "story/text/NameTags.h"

namespace story_test {
namespace {

using Framework::Dialogue;

// Rec 900 follows the line and holds the story there, so a "900" in the journal proves that the
// line let the story go on.
std::string OneLine(const std::string& line) {
  return R"({"itemId": 1, "m_NodeName": "Harbor", "m_CommandList": [)" + line +
         R"(, {"type": "Rec", "itemId": 900, "mode": "hold"}]})";
}
const std::string kNarration = R"({"type": "Dialogue", "itemId": 105, "m_IsNarrative": true})";

class DialogueLineTest : public LineFixture {
 protected:
  bool SentProgression() {
    // Requests that are still queued must go out first, or the search below would miss them.
    h.Flush();
    auto sent = h.Sent();
    return std::find(sent.begin(), sent.end(), "UpdatePlayerProgression") != sent.end();
  }
  // Out of energy the shop opens and the same line runs again, as often as
  // it takes; once there is energy it is checked and the story goes on.
  void OutOfEnergyRunsTheLineAgain(const std::string& line) {
    Cache({Text(105, "The lanterns went out.")});
    // Both counters go to zero, so nothing is left to pay with.
    h.Save().currentEnergy = 0;
    h.Save().currentBonusEnergy = 0;
    Play(OneLine(line));
    // The second round shows that a line run again behaves like the first time. The journal is
    // cleared in each round, so the "105" seen there is the new start.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      journal().events.clear();
      Read(kNarrativeTap);
      EXPECT_EQ(Seen(), (std::vector<std::string>{"shop OpenEnergyShop", "105"}));
      EXPECT_EQ(screen->LabelText(kNarrativeText), "The lanterns went out.") << "shown again";
    }
    EXPECT_FALSE(SentProgression()) << "nothing was charged or sent";
    // From 100 the tap leaves 90: one charge of 10, with nothing added for the two failed rounds.
    h.Save().currentEnergy = 100;
    journal().events.clear();
    Read(kNarrativeTap);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"chapter 1 1 106", "900"}));
    EXPECT_EQ(Energy(), 90);
    EXPECT_TRUE(SentProgression());
  }
};

TEST_F(DialogueLineTest, ALineReadsChecksAndContinues) {
  Cache({Text(105, "The lanterns went out.")});
  Play(OneLine(kNarration));
  EXPECT_EQ(screen->LabelText(kNarrativeText), "The lanterns went out.");
  EXPECT_TRUE(screen->IsActive("NarrativeDialog/DialogInput/SpeechBubble"));
  // The charge is measured against this balance, so the test does not depend on what the player
  // starts with.
  const int64_t before = Energy();
  Read(kNarrativeTap);
  // The chapter event carries the position after the check: the next key command.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"105", "chapter 1 1 106", "900"}));
  EXPECT_EQ(Energy(), before - 10);
  EXPECT_EQ(h.Center().PlayerProgression()->currentCommandId(), 106);
  EXPECT_FALSE(screen->IsActive("NarrativeDialog/DialogInput/SpeechBubble")) << "the box closed";
  EXPECT_TRUE(SentProgression());
  EXPECT_TRUE(h.alert->codes.empty());
}

TEST_F(DialogueLineTest, ASpeakersLineGoesToTheSayBoxWithItsVoice) {
  Cache({Text(105, "There you are.")});
  Play(OneLine(R"({"type": "Dialogue", "itemId": 105, "m_CharacterName": "Mara", "m_Voice": "vo_mara"})"));
  EXPECT_EQ(screen->LabelText(kSayText), "There you are.");
  EXPECT_EQ(Seen(), (std::vector<std::string>{"105", "audio PlayBGM vo_mara 0"}));
  journal().events.clear();
  // The tap stops the voice before the check reports the chapter, and only then does the next
  // command start.
  Read(kSayTap);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"audio StopBGM vo_mara 0", "chapter 1 1 106", "900"}));
}

TEST_F(DialogueLineTest, OutOfEnergyOpensTheShopAndRunsTheLineAgain) { OutOfEnergyRunsTheLineAgain(kNarration); }

// A show-once line is not counted as shown until its check succeeds.
TEST_F(DialogueLineTest, AShowOnceLineOutOfEnergyIsShownAndCheckedAgain) {
  // If the first showing were counted, the line would skip itself on the second run and the
  // journal would hold "900" in place of the shop.
  OutOfEnergyRunsTheLineAgain(R"({"type": "Dialogue", "itemId": 105, "m_IsNarrative": true, "showAlways": false})");
}

TEST_F(DialogueLineTest, AShowOnceLineShownBeforeContinuesAtOnce) {
  Cache({Text(105, "Once.")});
  Play(R"({"itemId": 1, "m_NodeName": "Harbor", "m_CommandList": [
      {"type": "Dialogue", "itemId": 105, "m_IsNarrative": true, "showAlways": false},
      {"type": "Rec", "itemId": 900, "mode": "hold"}]})");
  Read(kNarrativeTap);
  auto* line = dynamic_cast<Dialogue*>(story->gameObject()->GetComponentsInChildren<Dialogue>(true).front());
  EXPECT_EQ(line->executionCount(), 1);
  journal().events.clear();
  // The held command sends the story back to the line, whose count is now 1. Plain frames follow
  // instead of a Read, as no box opens that could be tapped.
  held().front()->Continue(line);
  Frames(4);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"105", "900"})) << "no box, no check";
  EXPECT_FALSE(screen->IsActive("NarrativeDialog/DialogInput/SpeechBubble"));
}

// A line the check refuses shows the alert; its button reloads the game.
TEST_F(DialogueLineTest, ARefusedLineReloadsTheGame) {
  Cache({Text(106, "Not yet.")});
  // Elsewhere the check of 105 moves the position to 106; here 106 is checked without that step.
  Play(OneLine(R"({"type": "Dialogue", "itemId": 106, "m_IsNarrative": true})"));
  Read(kNarrativeTap);
  EXPECT_EQ(h.alert->codes, std::vector<int32_t>{0x110004});
  EXPECT_EQ(Seen(), std::vector<std::string>{"106"}) << "the story waits";
  h.alert->PressAll();
  EXPECT_EQ(Seen(), (std::vector<std::string>{"106", "flow ReloadGame"}));
}

TEST_F(DialogueLineTest, AMissingTextIsReadFirstBehindTheOverlay) {
  Play(OneLine(kNarration));
  EXPECT_EQ(Seen(), (std::vector<std::string>{"105", "overlay Show"}));
  EXPECT_FALSE(screen->IsActive("NarrativeDialog/DialogInput/SpeechBubble"));
  // The read has to be sent before it can be answered. The line then resumes by itself: "105" is
  // not logged a second time.
  h.Flush();
  h.AnswerOpen({{"ReadCommandList", Details({Text(105, "Read from the server.")})}});
  Frames(2);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"105", "overlay Show", "overlay Hide"}));
  EXPECT_EQ(screen->LabelText(kNarrativeText), "Read from the server.");
  journal().events.clear();
  Read(kNarrativeTap);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"chapter 1 1 106", "900"}));
}

// The failed read has shown the alert that reloads: the line only closes the overlay.
TEST_F(DialogueLineTest, AFailedReadLeavesOneAlertAndNoOverlay) {
  Play(OneLine(kNarration));
  h.Flush();
  h.AnswerOpen({{"ReadCommandList", facade_test::Reply{0x150001, "refused"}}});
  // Longer than the two frames a successful read needs, so a second alert or a late box would have
  // time to appear.
  Frames(10);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"105", "overlay Show", "overlay Hide"}));
  EXPECT_EQ(h.alert->codes, std::vector<int32_t>{0x150001});
  EXPECT_FALSE(screen->IsActive("NarrativeDialog/DialogInput/SpeechBubble"));
}

// Names put in by the name tags run no text tags and no markup.
TEST_F(DialogueLineTest, NamesAreShownAsTyped) {
  // Both names hold characters that would act as a text tag or as markup if they were parsed after
  // being put in.
  h.remote->DataContext()->ProfileName = std::string("{w}<b>");
  h.Progression().petName = std::string("<i>Rex}");
  Cache({Text(105, "{playerName} and {petName}, {otherName}welcome.")});
  Play(OneLine(kNarration));
  // One click instead of a Read keeps the line on screen, since its label is inspected next.
  screen->Click(kNarrativeTap);
  Frames(2);
  EXPECT_EQ(screen->LabelText(kNarrativeText), "{w}<b> and <i>Rex}, welcome.") << "{otherName} is a tag";
  auto* label = screen->Find(kNarrativeText)->GetComponent<engine::Label>();
  for (const auto& glyph : label->layout().glyphs) EXPECT_EQ(glyph.style, engine::FontStyle::Normal);
  // A tag without its closing brace stays as it is.
  EXPECT_EQ(Framework::NameTags::Replace("{playerName}{playerName", "Ann", ""), "Ann{playerName");
}

TEST(MaximumProgressionTest, StoresOnlyWhenNotBehind) {
  struct Case {
    const char* name;
    const char* stored;
    int32_t season, episode, step;
    const char* expected;  // nullptr: nothing stored
  };
  const Case cases[] = {
      {"nothing stored", "", 1, 2, 9, "S01E02C105T009"},
      {"not the pattern", "S01E01", 1, 2, 9, "S01E02C105T009"},
      {"an earlier step", "S01E02C005T010", 1, 2, 9, nullptr},
      {"the same step stores", "S01E02C005T010", 1, 2, 10, "S01E02C105T010"},
      {"a later step", "S01E02C005T010", 1, 2, 11, "S01E02C105T011"},
      {"a later episode stored", "S01E03C001T001", 1, 2, 50, nullptr},
      {"a later season stored", "S02E01C001T001", 1, 9, 50, nullptr},
      {"an earlier episode stored", "S01E01C900T900", 1, 2, 0, "S01E02C105T000"},
      {"the command id is not compared", "S01E02C999T010", 1, 2, 10, "S01E02C105T010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Season, episode and step are compared in that order. With S01E02C005T010 stored, step 9
    // returns nothing and step 10 returns S01E02C105T010, so a tie is stored. A later episode wins
    // even at step 0 over a stored T900.
    auto next = Dialogue::NextMaximumProgression(c.stored, c.season, c.episode, 105, c.step);
    if (c.expected) {
      EXPECT_EQ(next, std::string(c.expected));
    } else {
      EXPECT_FALSE(next);
    }
  }
}

}  // namespace
}  // namespace story_test
