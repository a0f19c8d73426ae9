/*
 * Checks the say box and the narration box over a real stage: where they stand, whose name they
 * show, how a line is typed, tapped through and completed, and what takes the place of its text. A
 * test places characters, speaks through the fixture's Say and reads the result from the screen.
 * Say runs a single frame, so a longer line is still being typed when it returns, and tests that
 * need its end tap or run more frames. Event handlers, templates and the facades' alert are shared
 * by the whole process, so a test that changes one puts it back itself.
 */
#include <cmath>
#include <numbers>

#include "BoxTestSupport.h"
#include "engine/time/Time.h"
#include "engine/ui/graphics/Image.h"
#include "foundation/util/events/EventCenter.h"
#include "game/facade/FacadeServices.h"
#include "stage/services/BuiltinTemplates.h"
#include "story/text/DialogBoxTemplates.h"
#include "story/text/DialogInput.h"
#include "story/text/SpeechBubbleSkipEvent.h"
#include "StoryTestSupport.h"

namespace story_test {
namespace {

using Framework::SpeechBubbleType;
using P = Framework::CharacterPosition;

class DialogBoxTest : public BoxFixture {};

// Part(kSayBubble, "Text") gives "SayDialog/DialogInput/SpeechBubble/Text", the path the screen
// harness looks up.
std::string Part(const char* bubble, const char* part) { return std::string(bubble) + "/" + part; }

// The bubble's placement and name box follow the speaker's slot; with two or
// more on screen the speaker comes forward and the others are darkened.
TEST_F(DialogBoxTest, PlacementAndNameBoxesFollowTheSpeakersSlot) {
  struct Case {
    const char* name;
    stage_test::Slots slots;
    const char* speaker;
    bool narrative;
    bool thinking;
    SpeechBubbleType type;
    const char* nameBox;  // the one name box shown; "" for none
  };
  // The slot decides the placement once two are on screen. With Ben alone on the right, the say
  // box still uses the left placement and name box, while the narration box goes right. A speaker
  // who is not on the stage has a type of its own, and the player's thought shows no name box.
  const Case cases[] = {
      {"two on screen, the speaker right", {{P::Left, "Anna"}, {P::Right, "Ben"}}, "Ben", false, false,
       SpeechBubbleType::NPC_Right, "NameBox_R"},
      {"two on screen, the speaker in the middle", {{P::Left, "Anna"}, {P::Middle, "Ben"}}, "Ben", false, false,
       SpeechBubbleType::NPC, "NameBox_M"},
      {"two on screen, the speaker left", {{P::Left, "Anna"}, {P::Right, "Ben"}}, "Anna", false, false,
       SpeechBubbleType::NPC_Left, "NameBox"},
      {"the speaker is not on the stage", {{P::Left, "Anna"}, {P::Right, "Ben"}}, "Cleo", false, false,
       SpeechBubbleType::NPC_OS_Left, "NameBox"},
      {"one on screen right, the say box", {{P::Right, "Ben"}}, "Ben", false, false, SpeechBubbleType::NPC_Left,
       "NameBox"},
      {"one on screen right, the narration box", {{P::Right, "Ben"}}, "Ben", true, false,
       SpeechBubbleType::NPC_Right, ""},
      {"the player", {{P::Left, "Anna"}, {P::Right, "Ben"}}, "Me", false, false, SpeechBubbleType::Player, "NameBox"},
      {"the player thinking", {{P::Left, "Anna"}, {P::Right, "Ben"}}, "Me", false, true, SpeechBubbleType::Player,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row needs an empty stage; characters left from the row before would change the count
    // on screen, and with it the placement.
    Renew();
    Place(c.slots);
    Framework::StoryDialogBox* box = Say(c.speaker, "Hello.", c.narrative, c.thinking);
    EXPECT_EQ(box->bubble()->bubbleType(), c.type);
    EXPECT_EQ(box->speakingCharacterName(), c.speaker);
    const char* bubble = c.narrative ? kNarrativeBubble : kSayBubble;
    for (const char* nameBox : {"NameBox", "NameBox_M", "NameBox_R"}) {
      if (c.narrative && std::string(nameBox) != "NameBox") {
        EXPECT_EQ(screen->Find(Part(bubble, nameBox)), nullptr) << "the narration box has only the left one";
        continue;
      }
      EXPECT_EQ(screen->IsActive(Part(bubble, nameBox)), std::string(nameBox) == c.nameBox) << nameBox;
    }
    const bool several = c.slots.size() > 1;
    for (const auto& [slot, name] : c.slots) {
      // A character alone on screen is expected in front. With several, each is compared with the
      // speaker, so a line by "Me" or by the absent Cleo puts both Anna and Ben back and darkens
      // them.
      const bool speaking = !several || name == c.speaker;
      EXPECT_EQ(Get(name)->isInForeground(), speaking) << name;
      EXPECT_EQ(Minor(name), !speaking) << name;
    }
  }
}

TEST_F(DialogBoxTest, TheNameIsTheOverrideOrTheFirstName) {
  loader->characters.at("Anna");
  // The loader hands out const definitions. The cast changes the very object the box will read, so
  // the new name needs no second loader.
  auto anna = std::const_pointer_cast<Framework::CharacterData>(loader->characters.at("Anna"));
  anna->firstName = Framework::LocalizableString("Anna Lane");
  Place({{P::Left, "Anna"}});
  Framework::StoryDialogBox* box = Say("Anna", "Hello.");
  EXPECT_EQ(screen->LabelText(Part(kSayBubble, "NameBox/NameText")), "Anna Lane");
  Say("Anna", "Hello.", false, false, "Keeper");
  EXPECT_EQ(screen->LabelText(Part(kSayBubble, "NameBox/NameText")), "Keeper");
  // Drops the override, so "Keeper" gives way to the definition's first name. The label read next
  // belongs to a name box that is not shown, which proves that hidden labels are kept up to date
  // too.
  box->UpdateCharacterName("");
  EXPECT_EQ(screen->LabelText(Part(kSayBubble, "NameBox_R/NameText_R")), "Anna Lane") << "all three labels";
  // A speaker without a definition keeps the request's placement and name.
  Say("Nobody", "Hello.");
  // The speaker is dropped, while "Keeper" from the last line with a definition stays in the
  // cached parameters.
  EXPECT_EQ(box->speakingCharacterName(), "");
  EXPECT_EQ(box->cachedParameters().name, "Keeper");
  box->UpdateCharacterName("Other");
  EXPECT_EQ(screen->LabelText(Part(kSayBubble, "NameBox/NameText")), "Keeper") << "no speaker: nothing changes";
}

// A player's thought is written in parentheses in the thought layout; the
// narration box uses that layout without them.
TEST_F(DialogBoxTest, ThoughtsAndNarrationUseTheThoughtLayout) {
  Place({{P::Left, "Anna"}});
  Framework::StoryDialogBox* box = Say("Me", "I wonder.", false, true);
  EXPECT_EQ(screen->LabelText(Part(kSayBubble, "Text")), "(I wonder.)");
  EXPECT_TRUE(screen->IsActive(Part(kSayBubble, "ThoughtBubble")));
  EXPECT_FALSE(screen->IsActive(Part(kSayBubble, "SpeechImage")));
  // In this layout the ThoughtBubble part is shown in its place.
  EXPECT_FALSE(box->bubble()->enabled()) << "the bubble's own graphic is not drawn";
  // Said in the same box, so this also checks that a spoken line undoes each change the thought
  // made.
  Say("Me", "Out loud.");
  EXPECT_EQ(screen->LabelText(Part(kSayBubble, "Text")), "Out loud.");
  EXPECT_FALSE(screen->IsActive(Part(kSayBubble, "ThoughtBubble")));
  EXPECT_TRUE(screen->IsActive(Part(kSayBubble, "SpeechImage")));
  EXPECT_TRUE(box->bubble()->enabled());

  // A player's line marked both narrative and thinking.
  Say("Me", "The fog rolled in.", true, true);
  // Narration wins over thinking: the thought layout stays but the parentheses are left out.
  EXPECT_EQ(screen->LabelText(Part(kNarrativeBubble, "Text")), "The fog rolled in.");
  EXPECT_TRUE(screen->IsActive(Part(kNarrativeBubble, "ThoughtBubble")));
  EXPECT_FALSE(screen->IsActive(Part(kNarrativeBubble, "NameBox")));
}

// Once the writer waits for a tap the arrow blinks: alpha 1 - sin(angle)
// clamped, the angle starting at pi/2 and growing by 2.5 per second.
TEST_F(DialogBoxTest, TheNextArrowBlinksWhileTheWriterWaits) {
  int completed = 0;
  Framework::StoryDialogBox* box = Say("Anna", "Hi", false, false, "", [&] { ++completed; });
  const std::string arrow = Part(kSayBubble, "NextArrow");
  EXPECT_FALSE(screen->IsActive(arrow)) << "hidden while typing";
  // Limited to 120 frames, so a writer that does not come to wait fails the check below instead of
  // hanging the test.
  for (int i = 0; i < 120 && !box->writer()->isWaitingForInput(); ++i) Frames(1);
  ASSERT_TRUE(box->writer()->isWaitingForInput());
  ASSERT_TRUE(screen->IsActive(arrow));
  auto* image = screen->Find(arrow)->GetComponent<engine::Image>();
  const double dt = engine::Time::deltaTime();
  for (int k = 0; k <= 240; ++k) {
    // At k = 0 the sine is 1 and alpha is 0. Alpha reaches 1 after (pi/2) / 2.5 = 0.63 s, when the
    // angle is pi, and the clamp keeps it there for the 1.26 s in which the sine is negative. It
    // then falls back to 0, so one blink takes about 2.51 s.
    const double expected = 1.0 - std::clamp(std::sin(std::numbers::pi / 2 + 2.5 * dt * k), 0.0, 1.0);
    // An ASSERT, so the first wrong frame ends the test rather than adding a failure for each one
    // after it.
    ASSERT_NEAR(image->color().a, expected, 2e-3) << "frame " << k;
    Frames(1);
  }
  // Compared exactly further down: a blink still running would change the value within the three
  // frames after the tap.
  const float kept = image->color().a;
  screen->Click("SayDialog/DialogInput");
  Frames(3);
  EXPECT_FALSE(box->writer()->isWaitingForInput());
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(screen->IsActive(kSayBubble)) << "the line closed its box";
  EXPECT_EQ(image->color().a, kept) << "the blink ended";
}

// The writer's end publishes the skip event and completes the line once; a
// line said while another is pending completes that one first.
TEST_F(DialogBoxTest, ALineCompletesOnceAndANewOneCompletesThePending) {
  int skips = 0;
  // The handler refers to a local counter, so it has to be unregistered before the test returns.
  // The checks in between are EXPECTs, which do not leave the function early.
  Vantorel::Events::EventCenter::EventHandler<Framework::SpeechBubbleSkipEvent> onSkip(
      [&](const void*, Framework::SpeechBubbleSkipEvent&) { ++skips; });
  Vantorel::Events::EventCenter::Instance().Register(onSkip);
  std::vector<std::string> done;
  Say("Anna", "First line, long enough to be still typing.", false, false, "", [&] { done.push_back("first"); });
  EXPECT_TRUE(done.empty());
  // Starting this line completes the first without publishing the skip event, which is why one
  // skip is counted at the end and not two.
  Say("Anna", "Second.", false, false, "", [&] { done.push_back("second"); });
  EXPECT_EQ(done, std::vector<std::string>{"first"}) << "the pending line is completed by the next";
  Frames(10);
  EXPECT_EQ(screen->LabelText(Part(kSayBubble, "Text")), "Second.");
  // A tap on a line that is still being typed just shows the rest of it, so a second one follows
  // to make sure the line ends.
  screen->Click("SayDialog/DialogInput");
  Frames(2);
  screen->Click("SayDialog/DialogInput");
  Frames(2);
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(skips, 1) << "only the line that ran to its end";
  Vantorel::Events::EventCenter::Instance().Unregister(onSkip);
}

TEST_F(DialogBoxTest, TheTapTargetSignalsTheWritersBelowIt) {
  Framework::StoryDialogBox* box = Say("Anna", "A line of some length that types for a while.");
  EXPECT_TRUE(box->writer()->isWriting());
  // The tap lands on the DialogInput object, the parent of the bubble, and has to be passed on to
  // the writer.
  screen->Click("SayDialog/DialogInput");
  Frames(2);
  EXPECT_TRUE(box->writer()->isWaitingForInput()) << "the first tap shows the rest";
  // Each DisableInput adds one and each EnableInput takes one away, so the calls must come in
  // pairs. The count is compared with its value before, as it is shared and need not start at
  // zero.
  const int before = Framework::DialogInput::GetInputCount();
  Framework::DialogInput::DisableInput();
  EXPECT_EQ(Framework::DialogInput::GetInputCount(), before + 1);
  Framework::DialogInput::EnableInput();
  EXPECT_EQ(Framework::DialogInput::GetInputCount(), before);
}

class RecordingNameEntry : public Framework::INameEntryView {
 public:
  void Open(const std::string& hintId, const std::string& pattern, bool sensitiveWords,
            std::function<void(const std::string&)> onAccepted) override {
    // One string for each request: the hint, the pattern, and " words" at the end when sensitive
    // words are checked.
    opened.push_back(hintId + " " + pattern + (sensitiveWords ? " words" : ""));
    // Kept so that the test decides when a name is accepted.
    accept = std::move(onAccepted);
  }
  std::vector<std::string> opened;
  std::function<void(const std::string&)> accept;
};

TEST_F(DialogBoxTest, NameEntryTakesThePlaceOfTheText) {
  auto entry = std::make_shared<RecordingNameEntry>();
  Framework::StoryServices::Current().nameEntryView = entry;
  // Starts from a thought, so that EnterName has another layout to switch away from.
  Say("Me", "Hmm.", false, true);
  std::string accepted;
  Framework::SayDialog::GetSayDialog()->EnterName("ENTER_NAME", "^.{1,12}$", true,
                                                  [&](const std::string& name) { accepted = name; });
  EXPECT_EQ(entry->opened, std::vector<std::string>{"ENTER_NAME ^.{1,12}$ words"});
  EXPECT_FALSE(screen->IsActive(Part(kSayBubble, "Text")));
  EXPECT_FALSE(screen->IsActive(Part(kSayBubble, "NameBox")));
  EXPECT_FALSE(screen->IsActive(Part(kSayBubble, "NextArrow")));
  EXPECT_TRUE(screen->IsActive(Part(kSayBubble, "SpeechImage"))) << "the normal layout";
  // Plays the view's part; the name must reach the callback that was given to EnterName.
  entry->accept("Ann");
  EXPECT_EQ(accepted, "Ann");
  Say("Anna", "Next.");
  EXPECT_TRUE(screen->IsActive(Part(kSayBubble, "Text"))) << "the next line brings the text back";
}

TEST_F(DialogBoxTest, AnOverrideTextReplacesTheLineOnDisplay) {
  Framework::StoryDialogBox* box = Say("Anna", "The first words.");
  // Ends the typing, so the override replaces a line shown in full.
  screen->Click("SayDialog/DialogInput");
  Frames(2);
  // The {b} tags are used up by the writer and do not appear in the label.
  box->SetOverrideText("Other {b}words{/b}.", false);
  Frames(1);
  EXPECT_EQ(screen->LabelText(Part(kSayBubble, "Text")), "Other words.");
}

TEST_F(DialogBoxTest, TheWakeStepMakesBothBoxes) {
  Framework::StoryServices::Current().wakeSteps.push_back(&Framework::DialogBoxTemplates::EnsureBoxes);
  // The node has no commands, so no spoken line can have made the boxes; they must come from the
  // wake step.
  Framework::Story* prototype = Framework::StoryDocumentLoader::LoadPrototype(
      Document(R"({"itemId": 1, "m_NodeName": "One", "m_CommandList": []})"));
  // Instantiating the prototype wakes the story, and that runs the wake steps.
  engine::Object::Instantiate(prototype);
  // GetSayDialog would make a missing box itself and so prove nothing here.
  EXPECT_NE(Framework::SayDialog::activeSayDialog(), nullptr);
  EXPECT_NE(Framework::NarrativeDialog::activeNarrativeDialog(), nullptr);
  EXPECT_FALSE(screen->IsActive("SayDialog")) << "made inactive";
}

// Without its template there is no box and the player is sent back to the title.
TEST_F(DialogBoxTest, AMissingTemplateIsReportedThroughTheAlert) {
  auto alert = std::make_shared<RecordingAlert>();
  auto views = std::make_shared<RecordingViews>();
  journal() = Journal();
  Lanternfall::Data::FacadeServices::Current().errorAlert = alert;
  Framework::StoryServices::Current().flow = views;
  // An empty builder takes the template away. The registration is shared by the whole process, so
  // the real builder goes back right after the call, before an ASSERT can end the test.
  Framework::BuiltinTemplates::Register(Framework::SayDialog::kTemplateName, {});
  EXPECT_EQ(Framework::SayDialog::GetSayDialog(), nullptr);
  Framework::BuiltinTemplates::Register(Framework::SayDialog::kTemplateName,
                                        &Framework::DialogBoxTemplates::BuildSayDialog);
  ASSERT_EQ(alert->retries.size(), 1u);
  // Presses the alert's retry, which leads to GoHome with a delay of 1 second.
  alert->retries[0]();
  EXPECT_EQ(journal().events, (std::vector<std::string>{"0: alert 110001", "0: flow GoHome 1"}));
  EXPECT_NE(Framework::SayDialog::GetSayDialog(), nullptr) << "with the template back";
  // The fixture's TearDown resets StoryServices itself, but the alert was installed in
  // FacadeServices.
  Lanternfall::Data::FacadeServices::Reset();
}

}  // namespace
}  // namespace story_test
