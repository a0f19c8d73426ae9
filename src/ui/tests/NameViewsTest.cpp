/*
 * Drives the naming of characters in a story, from the rules a typed name must meet to the box in
 * the speech bubble that hands the name to a callback. A refused name leaves the box open and puts
 * its reason into a hint popup, which the tests read through HintShown. The entry view is reached
 * through the story services, so the fixture installs it before each test and resets the services
 * afterwards. The hint view is a single object shared by all callers and has to survive a scene
 * change.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "story/services/StoryServices.h"
#include "story/text/SayDialog.h"
#include "storytool/settings/FablerSettings.h"
#include "ui/names/EnterNameView.h"
#include "ui/names/HintView.h"
#include "ui/names/StoryNameEntryView.h"
#include "ui/templates/NameTemplates.h"

namespace {

using namespace Lanternfall::UI;
using Tap = engine::ScreenHarness::TapResult;

constexpr const char* kBox = "SayDialog/DialogInput/SpeechBubble/EnterNameView";

class NameViewsTest : public DialogTest::DialogFixture {
 public:
  void SetUp() override {
    DialogFixture::SetUp();
    // Reset comes first so that the entry view is set on fresh services; after the assignment it
    // would be dropped again.
    Framework::StoryServices::Reset();
    Framework::StoryServices::Current().nameEntryView = std::make_shared<StoryNameEntryView>();
    hint = NameTemplates::EnsureHintView();
    // The hint view hides itself when it wakes, so a frame has to pass before a test relies on it
    // being hidden.
    h.Step();
  }
  void TearDown() override { Framework::StoryServices::Reset(); }

  // The texts the shipped English table gives the refusals.
  static constexpr const char* kBlank = "Please enter a name.";
  static constexpr const char* kTooLong = "That name is too long.";

  // Gives an empty string both when there is no hint view and when it is hidden, so "" means "no
  // refusal on screen".
  std::string HintShown() const {
    HintView* view = HintView::GetView();
    return view && view->gameObject()->activeSelf() ? view->m_hintText->text() : std::string();
  }
  std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  }

  HintView* hint = nullptr;
};

// A name may have 16 characters if all are Latin-1 and 8 as soon as one lies beyond. The limit is
// not a weighted sum: eight letters and one cat sign are 9 characters and refused, although
// counting the sign double would give just 10.
TEST_F(NameViewsTest, TheDefaultPatternRefusesWithTheHintsOfTheTable) {
  const EnterNameConfig config(Framework::FablerSettings::DefaultEnterNameRegex(), false);
  // One character in three UTF-8 bytes. Eight of them are 24 bytes and still accepted, so the
  // length is counted in characters, not bytes.
  const std::string cat = "\xE7\x8C\xAB";  // U+732B
  struct Case {
    const char* name;
    std::string text;
    const char* hint;  // "" when accepted
  } cases[] = {
      {"blank", "", kBlank},
      {"plain", "Robin", ""},
      {"only spaces are not blank", "        ", ""},
      {"eight beyond Latin-1", Repeat(cat, 8), ""},
      {"nine beyond Latin-1", Repeat(cat, 9), kTooLong},
      {"sixteen Latin-1 letters", Repeat("\xC3\xA9", 16), ""},
      {"seventeen Latin-1 letters", Repeat("a", 17), kTooLong},
      {"nine with one beyond Latin-1", "abcdefgh" + cat, kTooLong},
      {"a line break", "Ro\nbin", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Hides the hint of the case before; an accepted name shows none, and the old text would be
    // read instead.
    hint->gameObject()->SetActive(false);
    EXPECT_EQ(EnterNameView::CheckText(c.text, config), *c.hint == '\0');
    EXPECT_EQ(HintShown(), c.hint);
  }
}

TEST_F(NameViewsTest, TheBoxInTheSayBubbleHandsOverOneTypedNamePerOpening) {
  std::vector<std::string> names;
  auto take = [&](const std::string& name) { names.push_back(name); };
  const std::string pattern = Framework::FablerSettings::DefaultEnterNameRegex();

  Framework::SayDialog* say = Framework::SayDialog::GetSayDialog();
  ASSERT_NE(say, nullptr);
  say->gameObject()->SetActive(true);  // as the name commands do
  say->EnterName("CREAT_NAME_PET", pattern, false, take);
  h.Step();
  ASSERT_TRUE(h.IsActive(kBox)) << "the bubble shows the box in place of the text";
  EXPECT_EQ(h.LabelText(std::string(kBox) + "/Hint"), "What is your companion called?");

  // The field is still empty, so this OK is refused.
  ASSERT_EQ(h.Click(std::string(kBox) + "/OKButton"), Tap::Tapped);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(HintShown(), kBlank);
  EXPECT_TRUE(StoryNameEntryView::ShownView()->isWaiting()) << "a refused name keeps the box open";

  // The tap puts the focus on the field, which Type needs to reach it.
  ASSERT_EQ(h.Click(std::string(kBox) + "/InputField"), Tap::Tapped);
  h.Type("Pip");
  h.Step();
  ASSERT_EQ(h.Click(std::string(kBox) + "/OKButton"), Tap::Tapped);
  // No frame passes between the two taps, so the box is still there to be hit; the second tap must
  // find the callback already used up.
  ASSERT_EQ(h.Click(std::string(kBox) + "/OKButton"), Tap::Tapped);
  EXPECT_EQ(names, (std::vector<std::string>{"Pip"})) << "twice OK, one name";

  // The next opening asks again; the field still holds the last name.
  say->EnterName("CREAT_NAME_PLAYER", pattern, false, take);
  h.Step();
  EXPECT_EQ(h.LabelText(std::string(kBox) + "/Hint"), "What is your name?");
  ASSERT_EQ(h.Click(std::string(kBox) + "/OKButton"), Tap::Tapped);
  EXPECT_EQ(names, (std::vector<std::string>{"Pip", "Pip"}));
}

TEST_F(NameViewsTest, WithoutABoxShownTheOpeningIsLoggedAndNothingRuns) {
  bool ran = false;
  StoryNameEntryView().Open("CREAT_NAME_PET", Framework::FablerSettings::DefaultEnterNameRegex(), false,
                            [&](const std::string&) { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(h.LogContains("EnterNameView: the say box shows no name box"));
}

TEST_F(NameViewsTest, TheHintViewIsOneForTheRunAndOutlivesItsScene) {
  EXPECT_FALSE(hint->gameObject()->activeSelf()) << "hidden when it wakes";
  NameTemplates::BuildHintView();
  h.Step();
  // The search has to include inactive objects, because the hint view that remains is hidden.
  EXPECT_EQ(engine::Object::FindObjectsOfType<HintView>(true).size(), 1u) << "the second one removed itself";
  EXPECT_EQ(HintView::GetView(), hint);

  // A scene with nothing in it: a hint view found after the load can only be the one carried over.
  engine::SceneManager::Register("HintTestScene", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("HintTestScene");
  h.Step();
  ASSERT_EQ(HintView::GetView(), hint) << "kept across the load";

  hint->Show("Come back tomorrow.");
  EXPECT_EQ(HintShown(), "Come back tomorrow.");
  h.StepSeconds(NameTemplates::kHintSeconds + 0.1);
  EXPECT_FALSE(hint->gameObject()->activeSelf()) << "the popup hides itself a while after";

  engine::Object::Destroy(hint->gameObject());
  // Destroy takes effect at the end of a frame, so GetView is checked after a step.
  h.Step();
  EXPECT_EQ(HintView::GetView(), nullptr);
}

}  // namespace
