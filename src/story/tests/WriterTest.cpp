/*
 * Drives a Writer frame by frame on a virtual clock and checks what a player would see, when it
 * appears and which notifications go out. The fixture puts a WriterLog and a Writer on one label;
 * Write starts a line, Step advances frames and Tap stands for the player's input. At each reveal
 * step the log reads the target back and stamps the text with the frame number, so timing is
 * checked by comparing the frames of two logged texts. Logged steps and completions pile up across
 * the lines of one test.
 */
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <locale>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "StoryTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Utf.h"
#include "engine/time/Time.h"
#include "engine/time/VirtualClock.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/text/RichText.h"
#include "game/data/PlayerProgression.h"
#include "game/data/PlayerProgressionProxy.h"
#include "story/commands/Link.h"
#include "story/text/CustomTag.h"
#include "story/text/IWriterListener.h"
#include "story/text/Writer.h"
#include "storytool/settings/FablerSettings.h"

namespace story_test {
namespace {

using Framework::Writer;

// What the player sees of a marked-up text: every run not coloured fully
// transparent, as the label's own markup reader splits it.
std::string Visible(const std::string& marked) {
  std::string out;
  for (const engine::TextRun& run : engine::RichText::Parse(marked)) {
    // Only an alpha of exactly 0 hides a run, and a run without a colour counts as seen. A hidden
    // colour such as #FFFFFF01 would pass as visible here; the test of that setting compares the
    // raw markup instead.
    if (!(run.style.color && run.style.color->a == 0)) out += run.text;
  }
  return out;
}

// Follows a writer: its notifications, and what was visible at each reveal step.
class WriterLog : public engine::Component, public Framework::IWriterListener {
 public:
  // Here visible is what the player can read and text the raw content, markup and hidden part
  // included. Two steps can share a frame number.
  struct Step {
    int frame;
    std::string visible;
    std::string text;
  };
  // Has to be set before the writer types: an empty std::function throws when OnGlyph calls it. It
  // lets the same log follow a label, an input field or a text mesh.
  std::function<std::string()> read;
  std::vector<std::string> events;
  std::vector<Step> steps;
  void OnInput() override { events.push_back("input"); }
  void OnPause() override { events.push_back("pause"); }
  void OnResume() override { events.push_back("resume"); }
  void OnEnd() override { events.push_back("end"); }
  void OnGlyph() override {
    const std::string text = read();
    steps.push_back({engine::Time::frameCount(), Visible(text), text});
  }
  // The frame in which the visible text first read `visible`; -1 when never.
  int FrameOf(const std::string& visible) const {
    // The oldest match wins, so a text that an earlier line already showed is found there. Tests
    // that look at several lines clear the steps in between.
    for (const Step& s : steps) {
      if (s.visible == visible) return s.frame;
    }
    return -1;
  }
};

// A command the catalogue files under the choices, held until the test ends.
class HeldChoice : public Framework::Command {};
class ChoiceStandIn : public Framework::Command {};

// The catalogue's choice class: the one registered under "Choice" (the real
// class, or the loader tests' sample), else a stand-in under that name that
// takes the sample documents' fields.
std::type_index ChoiceType() {
  // The lookup comes first so that an existing "Choice" entry is used and not registered a second
  // time.
  if (const Framework::CommandType* choice = Framework::CommandCatalogue::Find("Choice")) return choice->type;
  Framework::CommandTypeBuilder<ChoiceStandIn> builder;
  builder.Named("Choice").DerivesFrom<Framework::Link>();
  for (const char* field : {"m_TargetNodes", "m_Texts"}) {
    builder.Custom(
        field, [](const engine::json::JsonValue&, std::vector<int32_t>&) {},
        [](Framework::Command&, const engine::json::JsonValue&, const Framework::NodeLookup&) {});
  }
  Framework::CommandCatalogue::Register(std::move(builder).Build());
  return typeid(ChoiceStandIn);
}

// The function-local static runs its lambda on the first call only, so the type is registered once
// per process however many tests ask for it.
void RegisterHeldChoice() {
  static const bool registered = [] {
    Framework::CommandTypeBuilder<HeldChoice> builder;
    builder.Named("WriterTestChoice");
    Framework::CommandType type = std::move(builder).Build();
    // The base is set on the built type and not through DerivesFrom, because the class that stands
    // for "Choice" is only known at run time.
    type.base = ChoiceType();
    Framework::CommandCatalogue::Register(type);
    return true;
  }();
  (void)registered;
}

// A line box: a label with the writer and its follower on one object. Frames
// last 1/64 s and the writer types 64 characters a second, so every time in
// the tests is a whole number of frames: a character a frame, 0.25 s 16 frames.
class WriterTest : public StoryFixture {
 protected:
  void SetUp() override {
    StoryFixture::SetUp();
    // 1/64 is a power of two, so sums of frame times are exact in floating point and a wait of
    // 0.25 s ends after exactly 16 frames. The reference cast throws std::bad_cast if the engine
    // runs on another kind of clock.
    dynamic_cast<engine::VirtualClock&>(engine_->clock()).SetFrameSeconds(1.0 / 64);
    engine::DataFolders::SetReadOnlyData(data.path());
    std::filesystem::create_directories(data.path() / "content" / "settings");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the Unload below. A green of 0.5 becomes 80 in hexadecimal, which gives the #FF8000FF
    // that {h} writes.
    std::ofstream(data.path() / "content" / "settings" / "FablerSettings.json") << R"({
      "m_HighlightColor": {"r": 1, "g": 0.5, "b": 0, "a": 1},
      "m_zoomParams": [{"zoomType": "Normal", "characterScale": 1, "characterPositionY": 0, "backgroundScale": 1}]})";
    Framework::FablerSettings::Unload();
    harness = std::make_unique<engine::ScreenHarness>(*engine_);
    canvas = engine::UIFactory::CreateCanvas("Screen");
    label = engine::UIFactory::CreateLabel("Line", canvas->transform(), "", {900, 200});
    writer = AddWriter(label->gameObject(), [this] { return label->text(); });
    harness->Step();
  }
  // The harness works on the fixture's engine, so it goes before the base class tears down. The
  // settings are unloaded and the data folder reset because the temporary folder vanishes with the
  // fixture, and later tests must not depend on it.
  void TearDown() override {
    harness.reset();
    StoryFixture::TearDown();
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData({});
  }

  // Points `log` at the new follower but leaves `writer` alone: a caller that wants Write and Tap
  // to reach the new writer assigns the result itself.
  Writer* AddWriter(engine::GameObject* object, std::function<std::string()> read) {
    log = object->AddComponent<WriterLog>();
    log->read = std::move(read);
    Writer* added = object->AddComponent<Writer>();
    added->writingSpeed = 64;
    return added;
  }
  // The two flags come in the opposite order to Writer::Write, which takes clear before
  // waitForInput. The callback captures the fixture, so it must not run after the fixture is gone.
  void Write(const std::string& text, bool waitForInput = true, bool clear = true) {
    writer->Write(text, clear, waitForInput, [this] {
      completedFrame = engine::Time::frameCount();
      ++completions;
    });
  }
  void Step(int frames = 1) { harness->Step(frames); }
  void Tap() { writer->OnNextLineEvent(); }
  std::string Shown() const { return Visible(label->text()); }
  int Now() const { return engine::Time::frameCount(); }
  // Frames between the first appearance of two visible texts.
  int Gap(const std::string& from, const std::string& to) const { return log->FrameOf(to) - log->FrameOf(from); }

  engine::test::TempDir data;
  std::unique_ptr<engine::ScreenHarness> harness;
  engine::Canvas* canvas = nullptr;
  engine::Label* label = nullptr;
  Writer* writer = nullptr;
  WriterLog* log = nullptr;
  // Counts over the whole test and is not reset by Write, so a second completed line is expected
  // to read 2.
  int completions = 0;
  int completedFrame = -1;
};

// The frame's time is credit for one character more: the first two show in
// the frame of the request, then one a frame.
TEST_F(WriterTest, CharactersComeAtTheWritingSpeedWithAPauseAfterPunctuation) {
  const int start = Now();
  Write("Hello, world", false);
  Step(40);
  // Twelve characters make twelve steps; the pause after the comma costs frames but adds no step.
  ASSERT_EQ(log->steps.size(), 12u);
  EXPECT_EQ(log->FrameOf("H"), start);
  EXPECT_EQ(log->FrameOf("He"), start);
  EXPECT_EQ(Gap("He", "Hel"), 1);
  // 0.25 s after the comma, then the comma's own step.
  EXPECT_EQ(Gap("Hello,", "Hello, "), 17);
  EXPECT_EQ(Gap("Hello, ", "Hello, world"), 5);
  // Nothing is hidden after the last character: no pause, only its own step.
  EXPECT_EQ(completedFrame - log->FrameOf("Hello, world"), 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(label->text(), "Hello, world");
  // The single pause and resume belong to the comma, as this line is written without the final
  // wait for a tap.
  EXPECT_EQ(log->events, (std::vector<std::string>{"pause", "resume", "end"}));
  EXPECT_FALSE(writer->isWriting());
  EXPECT_FALSE(writer->isTextDisplayed());
}

// The characters still to come are already in the label in a transparent colour, so the line
// breaks are settled at the first step and no word jumps to the next line while it is typed.
TEST_F(WriterTest, TheWholeLineIsLaidOutFromTheFirstStep) {
  label->rectTransform()->SetSizeDelta({120, 200});
  Write("A line long enough to wrap twice in a narrow box", false);
  // No Step is needed before this: Write shows the first characters before it returns.
  const engine::TextLayout first = label->layout();
  EXPECT_EQ(log->steps.front().text, "A<color=#FFFFFF00> line long enough to wrap twice in a narrow box</color>");
  Step(80);
  ASSERT_EQ(completions, 1);
  const engine::TextLayout last = label->layout();
  ASSERT_GT(first.lines.size(), 2u);
  ASSERT_EQ(first.glyphs.size(), last.glyphs.size());
  for (size_t i = 0; i < first.glyphs.size(); ++i) {
    EXPECT_EQ(first.glyphs[i].x, last.glyphs[i].x) << i;
    EXPECT_EQ(first.glyphs[i].line, last.glyphs[i].line) << i;
  }
}

TEST_F(WriterTest, TheDefaultsTypeSixtyCharactersASecondWithQuarterSecondPauses) {
  dynamic_cast<engine::VirtualClock&>(engine_->clock()).SetFrameSeconds(1.0 / 60);
  // The time of the frame in which Write is called counts as credit, so one frame has to pass for
  // the new length to apply to the line.
  Step();
  // The fixture set 64 on its writer, so the default is taken from a freshly constructed one.
  writer->writingSpeed = Writer().writingSpeed;
  const int start = Now();
  Write("Hello, world", false);
  Step(60);
  ASSERT_EQ(completions, 1);
  // Eleven steps of 1/60 s after the first two characters (the last one's
  // included), and the pause; frame times summed in floating point may add
  // one frame to the pause.
  EXPECT_GE(completedFrame - start, 11 + 15);
  EXPECT_LE(completedFrame - start, 11 + 16);
}

TEST_F(WriterTest, TheHiddenColourIsTheWritersSetting) {
  // The components 10, 171, 255 and 1 are written as two hexadecimal digits each, leading zero
  // included: 0A, AB, FF and 01.
  writer->hiddenTextColor = engine::Color32(10, 171, 255, 1);
  Write("abc", false);
  EXPECT_EQ(log->steps.front().text, "a<color=#0AABFF01>bc</color>");
}

// `from` and `to` are complete visible texts, without tags, that the line passes through; `frames`
// is the distance between their first appearances.
struct TimingCase {
  const char* name;
  std::string text;
  const char* from;
  const char* to;
  int frames;
};

// With {s=32}, a and b share the frame of the request and c follows 1/32 s later, which is 2
// frames. With {wp=0.5}, the full stop holds for 32 frames and its own step adds one, giving 33. A
// parameter that is no number falls back to one second for {w}, and to the writer's own value for
// {s} and {wp}.
const TimingCase kTimingCases[] = {
    {"SpeedZeroShowsTheWordsAtOnce", "{s=0}Hello", "H", "Hello", 0},
    {"SpeedThirtyTwoTakesTwoFramesACharacter", "{s=32}abc", "a", "abc", 2},
    {"ASpeedThatIsNoNumberIsTheWritersSpeed", "{s=abc}abc", "a", "abc", 1},
    {"TheEndOfASpeedGoesBackToTheWritersSpeed", "{s=32}ab{/s}cde", "abcd", "abcde", 1},
    {"AWaitWithoutParameterIsOneSecond", "A{w}B", "A", "AB", 64},
    {"AWaitOfHalfASecond", "A{w=0.5}B", "A", "AB", 32},
    {"AWaitThatIsNoNumberIsOneSecond", "A{w=x}B", "A", "AB", 64},
    {"APunctuationPauseOfItsOwn", "{wp=0.5}a.b", "a.", "a.b", 33},
    {"APunctuationPauseThatIsNoNumberIsTheWritersPause", "{wp=z}a.b", "a.", "a.b", 17},
    // The last character of a token has nothing hidden after it: no pause.
    {"TheEndOfThePunctuationPause", "{wp=1}a.{/wp}b.c", "a.b.", "a.b.c", 17},
    // Nine steps after the first two characters, and five pauses of 16 frames.
    {"EveryPunctuationMarkPauses", "a?b!c:d;e)f", "a", "a?b!c:d;e)f", 89},
    {"OtherMarksDoNotPause", "a-b\"c(d", "a", "a-b\"c(d", 5},
};

class WriterTimingTest : public WriterTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(WriterTimingTest, Frames) {
  const TimingCase& c = GetParam();
  Write(c.text, false);
  // The longest row takes about 90 frames, so 200 leave room for each line to complete.
  Step(200);
  ASSERT_EQ(completions, 1);
  // Both texts must have been seen, or the -1 of FrameOf would enter the difference below.
  ASSERT_NE(log->FrameOf(c.from), -1);
  ASSERT_NE(log->FrameOf(c.to), -1);
  EXPECT_EQ(Gap(c.from, c.to), c.frames);
}

// Each case is named after its row, so the names in the table have to be unique and free of spaces
// and punctuation, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Table, WriterTimingTest, ::testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A locale whose decimal mark is a comma, for the C library and the C++
// streams alike. The machine may carry none: then one is built from the
// system's locale sources into a temporary folder.
class CommaLocale {
 public:
  // With a null locale, setlocale only reports the current one. The answer is copied into a string
  // because a later setlocale call may overwrite the buffer it points to.
  CommaLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)), savedGlobal_(std::locale()) {
    if (!Try()) {
      const std::string command = "localedef -i de_DE -f UTF-8 " + (dir_.path() / "de_DE.UTF-8").string() +
                                  " >/dev/null 2>&1";
      // LOCPATH tells glibc where to look for compiled locales, so the second Try can find the one
      // just built. If localedef is absent or fails, the C library keeps its former locale and
      // active() stays false.
      if (std::system(command.c_str()) == 0) {
        ::setenv("LOCPATH", dir_.path().c_str(), 1);
        Try();
      }
    }
    struct Comma : std::numpunct<char> {
      char do_decimal_point() const override { return ','; }
    };
    // A locale combined with a custom facet has no name, so making it global changes the C++ side
    // and leaves the C library as Try set it. The locale owns the facet and deletes it.
    std::locale::global(std::locale(std::locale::classic(), new Comma));
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, saved_.c_str());
    std::locale::global(savedGlobal_);
    ::unsetenv("LOCPATH");
  }
  // Whether the C library itself now writes 0,5.
  bool active() const { return cLibrary_; }

 private:
  // A null result means the locale is not available, and nothing has changed then. The latest
  // attempt decides what active() reports.
  bool Try() {
    cLibrary_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    return cLibrary_;
  }
  engine::test::TempDir dir_;
  std::string saved_;
  std::locale savedGlobal_;
  bool cLibrary_ = false;
};

TEST_F(WriterTest, TagNumbersReadTheSameUnderACommaLocale) {
  CommaLocale comma;
  if (comma.active()) {
    char written[16];
    std::snprintf(written, sizeof written, "%.1f", 0.5);
    ASSERT_STREQ(written, "0,5") << "the locale is not in force";
    // The C library under this locale reads "0.5" as 0 and stops at the point.
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0);
  }
  // Misread, 0.5 would wait a second and 32.5 be the writer's 64.
  Write("A{w=0.5}B{s=32.5}cde", false);
  Step(120);
  EXPECT_EQ(Gap("A", "AB"), 32);
  // At 32.5 characters a second a character takes 64 / 32.5 = 1.97 frames, so e comes with the
  // second frame.
  EXPECT_EQ(Gap("ABcd", "ABcde"), 2);
  // The skip stands after the checks, so the effect of the C++ streams is tested even where no C
  // locale can be had.
  if (!comma.active()) GTEST_SKIP() << "no comma locale could be made; only the C++ streams were switched";
}

// The tags open at a step are closed, innermost first, before the hidden rest begins, so the
// markup stays well formed while typing. The last row shows that a {b} without its end is closed
// as well.
TEST_F(WriterTest, MarkupTagsWriteLabelMarkup) {
  const struct {
    const char* text;
    const char* halfway;  // after the first character
    const char* written;
  } cases[] = {
      {"{i}word{/i}", "<i>w</i><color=#FFFFFF00>ord</color>", "<i>word</i>"},
      {"{b}word{/b}", "<b>w</b><color=#FFFFFF00>ord</color>", "<b>word</b>"},
      {"{h}word{/h}", "<color=#FF8000FF>w</color><color=#FFFFFF00>ord</color>", "<color=#FF8000FF>word</color>"},
      {"{color=red}{b}{i}ab{/i}{/b}{/color}c",
       "<color=red><b><i>a</i></b></color><color=#FFFFFF00>b</color>", "<color=red><b><i>ab</i></b></color>c"},
      {"x{b}y", "x<b>y</b>", "x<b>y</b>"},
  };
  for (const auto& c : cases) {
    // Steps left from the previous row would shift the index used below.
    log->steps.clear();
    Write(c.text, false);
    Step(20);
    // In a row that starts with x, the x is a run of its own before {b}: step 0 shows it alone and
    // step 1 adds the y. The other rows are read after their first letter, at step 0.
    const size_t halfway = std::string(c.text).starts_with("x") ? 1 : 0;
    ASSERT_GT(log->steps.size(), halfway) << c.text;
    EXPECT_EQ(log->steps[halfway].text, c.halfway) << c.text;
    EXPECT_EQ(label->text(), c.written) << c.text;
  }
}

// {c} empties the text and typing goes on, while {wc} waits for a tap first. Blanks or a line
// break right after either tag are dropped, so "{c}  New" leaves "New".
TEST_F(WriterTest, ClearTagsEmptyTheText) {
  Write("Old{c}  New", false);
  Step(20);
  EXPECT_EQ(label->text(), "New");

  Write("One{wc}\nTwo", false);
  Step(10);
  EXPECT_EQ(label->text(), "One");
  EXPECT_TRUE(writer->isWaitingForInput());
  Tap();
  Step(10);
  EXPECT_EQ(label->text(), "Two");

  label->SetText("kept ");
  // The last argument is clear: false keeps what the label holds and types after it.
  Write("more", false, false);
  Step(10);
  EXPECT_EQ(label->text(), "kept more");
}

// Three taps have three effects: the first rushes the typing up to {wi}, the second ends that
// wait, and the third ends the final wait and completes the line. m_OnNextDialog fires for the
// second and third only; OnFinishedWriting is counted once at each of the two waits.
TEST_F(WriterTest, ATapWhileTypingShowsTheRestUpToTheNextWaitForATap) {
  int finished = 0;
  int nextDialog = 0;
  writer->OnFinishedWriting().Add([&] { ++finished; });
  writer->m_OnNextDialog.AddListener([&] { ++nextDialog; });
  Write("One.{w=2}Two{wi}Three");
  EXPECT_EQ(Shown(), "On");
  Tap();
  Step();
  // The wait of two seconds went by with the rest of the typing.
  EXPECT_EQ(Shown(), "One.Two");
  EXPECT_TRUE(writer->isWaitingForInput());
  EXPECT_FALSE(writer->isWriting());
  EXPECT_EQ(finished, 1);
  Step(30);
  EXPECT_EQ(Shown(), "One.Two");

  Tap();
  Step();
  EXPECT_FALSE(writer->isWaitingForInput());
  EXPECT_TRUE(writer->isWriting());
  EXPECT_EQ(nextDialog, 1);
  // The flag went with the wait: Three is typed at the writing speed.
  EXPECT_EQ(Shown(), "One.TwoTh");
  Step(5);
  EXPECT_EQ(Shown(), "One.TwoThree");
  EXPECT_TRUE(writer->isWaitingForInput());
  EXPECT_EQ(finished, 2);
  Step(30);
  EXPECT_EQ(completions, 0);

  Tap();
  Step();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(nextDialog, 2);
  EXPECT_FALSE(writer->isWaitingForInput());
  EXPECT_FALSE(writer->isTextDisplayed());
  // The pause and resume after the first input come from {w=2}, which is still announced although
  // the tap cuts it short. The full stop adds none, being the last character of its run.
  EXPECT_EQ(log->events, (std::vector<std::string>{"input", "pause", "resume", "pause", "input", "resume", "pause",
                                                   "input", "resume", "end"}));
}

TEST_F(WriterTest, ATapWhileTheWriterWaitsDismissesTheLine) {
  Write("Hi");
  Step(5);
  EXPECT_EQ(Shown(), "Hi");
  EXPECT_TRUE(writer->isWaitingForInput());
  EXPECT_EQ(completions, 0);
  Tap();
  Step();
  EXPECT_EQ(completions, 1);
  // The line completes in the very frame that follows the tap.
  EXPECT_EQ(completedFrame, Now());
}

// A tap made while no line is running is remembered, here over three frames, and acts on the next
// line like a tap during typing: it passes {w=1} and stops at {wi}. This happens inside Write, so
// the checks need no Step.
TEST_F(WriterTest, ATapBetweenLinesShowsTheNextLineAtOnceUpToItsFirstWait) {
  Tap();
  Step(3);
  const int start = Now();
  Write("Quick.{w=1}Line{wi}After");
  EXPECT_EQ(Shown(), "Quick.Line");
  EXPECT_TRUE(writer->isWaitingForInput());
  EXPECT_EQ(log->FrameOf("Quick.Line"), start);
  // The tap seen while no text was on display is not reported as input.
  EXPECT_EQ(log->events.front(), "pause");
}

// {w=5} would last 320 frames and about 10 have passed, so a B in the next frame can only come
// from the tap.
TEST_F(WriterTest, ATapDuringAWaitEndsItAtOnce) {
  Write("A{w=5}B", false);
  Step(10);
  EXPECT_EQ(Shown(), "A");
  Tap();
  Step();
  EXPECT_EQ(Shown(), "AB");
}

// {x} wins over the waitForInput that Write passes by default, and text after the tag is not
// shown.
TEST_F(WriterTest, AnExitTagCompletesTheLineWithoutTheFinalWait) {
  Write("Gone{x}");
  Step(10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(writer->isWaitingForInput());
  EXPECT_EQ(Shown(), "Gone");

  Write("Cut{x}never", false);
  Step(10);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Shown(), "Cut");
}

// Write shows two characters and the two frames add one each, hence "A lo". Stop still leads to
// the completion callback, and without the final wait for a tap.
TEST_F(WriterTest, StopEndsTheWritingAtTheNextCheck) {
  Write("A long line");
  Step(2);
  writer->Stop();
  Step();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Shown(), "A lo");
  EXPECT_FALSE(writer->isWriting());

  // A running wait runs out first.
  Write("A{w=0.5}B");
  Step(2);
  writer->Stop();
  Step(10);
  // The wait lasts 32 frames and 12 have passed, so the line is still held. The 25 below bring it
  // to 37, past the end, and B is not shown.
  EXPECT_EQ(completions, 1);
  Step(25);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Shown(), "A");

  // A wait for a tap ends too.
  Write("C");
  Step(3);
  ASSERT_TRUE(writer->isWaitingForInput());
  writer->Stop();
  Step();
  EXPECT_EQ(completions, 3);
}

// A word appears when typing reaches its first character and stays the same for its remaining
// steps, so repeated texts are folded before comparing. The comma adds no pause in this mode, or
// the second gap would be 7 + 16 = 23.
TEST_F(WriterTest, WholeWordModeShowsAWordWithItsSpaceAtOnce) {
  writer->writeWholeWords = true;
  Write("Hi there, friend", false);
  Step(40);
  std::vector<std::string> shown;
  for (const auto& s : log->steps) {
    if (shown.empty() || shown.back() != s.visible) shown.push_back(s.visible);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Hi ", "Hi there, ", "Hi there, friend"}));
  // Still one step per character: three for "Hi " (two of them in the first
  // frame), seven for "there, ".
  EXPECT_EQ(Gap("Hi ", "Hi there, "), 2);
  EXPECT_EQ(Gap("Hi there, ", "Hi there, friend"), 7);
  EXPECT_EQ(log->steps.size(), 16u);
}

TEST_F(WriterTest, RevealingNeverSplitsACharacterBeyondTheBasicPlane) {
  // U+1F600, U+1D400 and U+20000: four bytes in UTF-8, two units in UTF-16.
  const std::string text = "a\xF0\x9F\x98\x80" "b\xF0\x9D\x90\x80\xF0\xA0\x80\x80.";
  Write(text, false);
  Step(40);
  ASSERT_EQ(completions, 1);
  // The text has 15 bytes and 9 UTF-16 units but 6 characters, and the writer takes one step per
  // character.
  ASSERT_EQ(log->steps.size(), 6u);
  for (const auto& s : log->steps) {
    // A cut pair would read back as U+FFFD.
    EXPECT_EQ(engine::text::Utf16ToUtf8(engine::text::Utf8ToUtf16(s.text)), s.text);
    EXPECT_EQ(s.text.find("\xEF\xBF\xBD"), std::string::npos);
  }
  EXPECT_EQ(log->steps[1].visible, "a\xF0\x9F\x98\x80");
  EXPECT_EQ(log->steps[4].visible, "a\xF0\x9F\x98\x80" "b\xF0\x9D\x90\x80\xF0\xA0\x80\x80");
  EXPECT_EQ(label->text(), text);
}

// Markup in the replacement is applied while its {w=3} causes no wait. The wait for a tap goes on,
// and the tap then completes the line without touching the new text.
TEST_F(WriterTest, OverwriteTextWhileWaitingReplacesTheLineAtOnce) {
  Write("Old line");
  Step(10);
  ASSERT_TRUE(writer->isWaitingForInput());
  writer->OverwriteText("{b}New{/b} {h}line{/h}{w=3}{color=red}!{/color}");
  EXPECT_EQ(label->text(), "<b>New</b> <color=#FF8000FF>line</color><color=red>!</color>");
  EXPECT_TRUE(writer->isWaitingForInput());
  Tap();
  Step();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(label->text(), "<b>New</b> <color=#FF8000FF>line</color><color=red>!</color>");
}

// The {wi} goes with the rest of the old line, so a single tap completes it. A line without the
// final wait completes in the same step that shows its replacement.
TEST_F(WriterTest, OverwriteTextWhileWritingReplacesTheRestOfTheLine) {
  Write("A long line to type{wi}with more");
  Step(2);
  writer->OverwriteText("Other");
  // Kept for the writing routine until its next step.
  EXPECT_EQ(Shown(), "A lo");
  Step();
  EXPECT_EQ(label->text(), "Other");
  // The line ended with the final wait, so the replacement waits for a tap too.
  EXPECT_TRUE(writer->isWaitingForInput());
  Step(20);
  EXPECT_EQ(label->text(), "Other");
  EXPECT_EQ(completions, 0);
  Tap();
  Step();
  EXPECT_EQ(completions, 1);

  Write("Another long line", false);
  Step(2);
  writer->OverwriteText("Done");
  Step();
  EXPECT_EQ(label->text(), "Done");
  EXPECT_EQ(completions, 2);
}

// The writer is neither typing nor waiting here; the replacement goes straight to the label while
// the story executes a command filed under "Choice". HeldChoice does nothing to move on, so it is
// still executing after four frames.
TEST_F(WriterTest, OverwriteTextDuringAChoiceReplacesTheLineAtOnce) {
  RegisterHeldChoice();
  auto progression = std::make_unique<LnF::Game::Data::PlayerProgressionProxy>();
  progression->AssignGameData(std::make_shared<LnF::Game::Data::PlayerProgression>());
  Framework::Story* story = Instantiate(Document(R"(
    {"itemId": 1, "m_NodeName": "A", "m_CommandList": [{"type": "WriterTestChoice", "itemId": 101}]})"));
  story->Play(*progression);
  Step(4);
  ASSERT_EQ(Framework::Story::activeStory(), story);
  ASSERT_NE(dynamic_cast<HeldChoice*>(story->executingCommand()), nullptr);

  label->SetText("The last line");
  writer->OverwriteText("{i}The last line, renamed{/i}");
  EXPECT_EQ(label->text(), "<i>The last line, renamed</i>");
}

// Write completes before it returns and does not wait for a tap although one was asked for, so a
// story is not held up by a box without text.
TEST_F(WriterTest, AWriterWithoutATargetLogsAndStillCompletes) {
  engine::GameObject* bare = engine::GameObject::Create("Bare");
  writer = AddWriter(bare, [] { return std::string(); });
  Write("Nobody reads this");
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(harness->LogContains("The writer on \"Bare\" has no text target"));
  EXPECT_EQ(writer->text(), "");
  EXPECT_FALSE(writer->isWriting());
}

TEST_F(WriterTest, TheTargetObjectMayBeAnotherObject) {
  engine::GameObject* box = engine::GameObject::Create("Box");
  box->AddComponent<WriterLog>()->read = [this] { return label->text(); };
  auto* other = box->AddComponent<Writer>();
  EXPECT_EQ(other->text(), "");
  engine::GameObject* second = engine::GameObject::Create("Box2");
  // The object sleeps while targetTextObject is assigned, so the writer has its target by the time
  // it wakes.
  second->SetActive(false);
  auto* pointed = second->AddComponent<Writer>();
  pointed->targetTextObject = label->gameObject();
  second->SetActive(true);
  pointed->Write("Far", true, false, nullptr);
  Step(5);
  EXPECT_EQ(label->text(), "Far");
}

// An input field gets no markup: the bold tags vanish, and the characters still to come are left
// out instead of coloured.
TEST_F(WriterTest, AnInputFieldTakesThePlainRevealedText) {
  engine::InputField* field = engine::UIFactory::CreateInputField("Field", canvas->transform());
  engine::GameObject* object = field->gameObject();
  writer = AddWriter(object, [field] { return field->text(); });
  Write("{b}ab{/b}", false);
  EXPECT_EQ(log->steps.front().text, "a");
  Step(5);
  EXPECT_EQ(field->text(), "ab");
}

// With forceRichText the writer switches the mesh's own flag on and can hide the rest by colour;
// without it the mesh gets the plain revealed part. The object wakes only after the flag is set.
TEST_F(WriterTest, ATextMeshGetsRichTextWhenForced) {
  for (bool force : {true, false}) {
    engine::GameObject* object = engine::GameObject::Create("Sign");
    object->SetActive(false);
    auto* mesh = object->AddComponent<engine::TextMesh>();
    mesh->SetRichText(false);
    writer = AddWriter(object, [mesh] { return mesh->text(); });
    writer->forceRichText = force;
    object->SetActive(true);
    Step();
    EXPECT_EQ(mesh->richText(), force);
    log->steps.clear();
    Write("ab", false);
    ASSERT_FALSE(log->steps.empty());
    EXPECT_EQ(log->steps.front().text, force ? "a<color=#FFFFFF00>b</color>" : "a") << force;
  }
}

TEST_F(WriterTest, AudioTagsActOnTheNamedObjectsSound) {
  auto clip = engine::AudioClip::Create("thunder", 48000, 1, 48000);
  auto source = [&](const char* name) {
    auto* s = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(clip);
    return s;
  };
  engine::AudioSource* thunder = source("Thunder");
  thunder->SetLoop(true);
  engine::AudioSource* rain = source("Rain");
  engine::AudioSource* wind = source("Wind");
  wind->Play();

  // Tags before the first letter are carried out inside Write, so the sounds can be checked
  // without a Step. Nobody names no object, and Screen is the canvas, which was given no sound
  // source.
  Write("{audio=Thunder}{audioloop=Rain}{audiostop=Wind}{audio=Nobody}{audiostop=Screen}a", false);
  EXPECT_TRUE(thunder->isPlaying());
  EXPECT_FALSE(thunder->loop()) << "played once";
  EXPECT_TRUE(rain->isPlaying());
  EXPECT_TRUE(rain->loop());
  EXPECT_FALSE(wind->isPlaying());
  Step(5);
  Write("{audiopause=Rain}b", false);
  EXPECT_FALSE(rain->isPlaying());
  // Rain played for five frames before the pause, and its position is kept.
  EXPECT_GT(rain->time(), 0.0);
}

// The first tap goes unreported but is still remembered, so "Hi" shows at once and the pause of
// the final wait is heard before Write returns.
TEST_F(WriterTest, ListenersHearTapsOnlyWhileTextIsShown) {
  Tap();
  EXPECT_TRUE(log->events.empty());
  Write("Hi");
  EXPECT_EQ(log->events, (std::vector<std::string>{"pause"}));
  Tap();
  EXPECT_EQ(log->events, (std::vector<std::string>{"pause", "input"}));
}

TEST(CustomTagTest, EnabledTagsAreListed) {
  engine::Engine engine;
  auto* object = engine::GameObject::Create("Tags");
  auto* tag = object->AddComponent<Framework::CustomTag>();
  tag->tagStartSymbol = "{shout}";
  EXPECT_EQ(Framework::CustomTag::activeCustomTags(), std::vector<Framework::CustomTag*>{tag});
  tag->SetEnabled(false);
  EXPECT_TRUE(Framework::CustomTag::activeCustomTags().empty());
  tag->SetEnabled(true);
  // Instantiating a component copies its object too, so the copy lives on when the first object is
  // destroyed below. The list keeps the order of enabling.
  auto* copy = engine::Object::Instantiate(tag);
  EXPECT_EQ(copy->tagStartSymbol, "{shout}");
  EXPECT_EQ(Framework::CustomTag::activeCustomTags(), (std::vector<Framework::CustomTag*>{tag, copy}));
  engine::Object::DestroyImmediate(object);
  EXPECT_EQ(Framework::CustomTag::activeCustomTags(), std::vector<Framework::CustomTag*>{copy});
}

}  // namespace
}  // namespace story_test
