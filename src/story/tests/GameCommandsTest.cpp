// The game's own commands: the end of an episode, naming, secret-scene
// markers, popups, the item collection and the tutorials, against the data
// facades of a logged-in player and the boxes from their templates.
#include <fstream>
#include <sstream>

#include "LineTestSupport.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/text/RichText.h"
#include "story/game/EnterPlayerName.h"
#include "game/tests/StoryFixture.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "stage/camera/CameraController.h"
#include "stage/camera/Fade.h"
#include "engine/gfx/Texture.h"
#include "stage/services/StageLayers.h"
#include "story/game/AlbumSecretScene.h"
#include "story/game/EnterPetName.h"
#include "story/game/ItemCollection.h"
#include "story/game/ItemData.h"
#include "story/game/ShareSecretScene.h"
#include "story/game/ShowTutorial.h"
#include "story/services/NameEntryStandIn.h"
#include "story/text/MenuDialog.h"
#include "story/text/MenuDialogEntry.h"
#include "storytool/settings/FablerSettings.h"

namespace story_test {
namespace {

using Framework::NameEntryStandIn;

// Stands in for the end view. It keeps the callback and does not call it, so a test decides when
// the view closes and can look at the story before that.
class RecordingEndView : public Framework::IEndEpisodeView {
 public:
  void Show(std::function<void()> onClosed, bool autoClose) override {
    journal().Add(std::string("end Show ") + (autoClose ? "auto" : "-"));
    closed = std::move(onClosed);
  }
  // Turned off to have a service installed that has no view to show.
  bool Exists() const override { return exists; }
  bool exists = true;
  std::function<void()> closed;
};

class RecordingPopUps : public Framework::IPopUpViews {
 public:
  bool TryOpen(const std::string& name, const std::string& prototype, const std::string& parameter,
               std::function<void()> onClosed) override {
    // Logged before the answer is decided, so a refused popup leaves a trace too.
    journal().Add("popup " + name + " " + prototype + " " + parameter);
    // On refusal the callback is dropped without being called; the command has to go on from the
    // false result alone.
    if (!opens) return false;
    // Kept in the order of opening, so closers[0] closes the first popup.
    closers.push_back(std::move(onClosed));
    return true;
  }
  bool opens = true;
  std::vector<std::function<void()>> closers;
};

// Wraps the commands in one node and sets the episode by replacing the first "m_Episode": 1 in the
// finished text. Episode 2 gives "m_Episode": 2. The text must contain that exact spelling,
// because replace throws when find has no match.
std::string Commands(const std::string& list, int episode = 1) {
  std::string doc = Document(R"({"itemId": 1, "m_NodeName": "N1", "m_CommandList": [)" + list + "]}");
  const std::string from = R"("m_Episode": 1)";
  doc.replace(doc.find(from), from.size(), R"("m_Episode": )" + std::to_string(episode));
  return doc;
}

// Binary mode keeps the bytes as they are in the file. A file that cannot be opened gives an empty
// string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Fixture for the commands below. It puts recording views into the story services and plays whole
// documents, so a test can check what a command asked for, in which frame, and whether the Rec
// behind it started.
class GameCommandsTest : public LineFixture {
 protected:
  // Lets a derived fixture play against another season; null leaves the choice to LineFixture.
  explicit GameCommandsTest(std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs = nullptr)
      : LineFixture(std::move(configs)) {}
  void SetUp() override {
    // The story tool's settings (the name pattern) as the content ships them.
    Framework::FablerSettings::Unload();
    // Set after the unload and before the base setup, so settings read from then on come from the
    // content folder.
    engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
    LineFixture::SetUp();
    // Assigned after the base setup, so that setup cannot replace them.
    auto& services = Framework::StoryServices::Current();
    services.pauseView = flow;
    services.endEpisodeView = endView;
    services.popUps = popUps;
  }
  // Loads a document as a prototype, plays a copy of it and journals each command's start by its
  // id. The four frames at the end are enough for commands that go on at once, so tests can check
  // for "2" directly after this call.
  void PlayDocument(const std::string& document) {
    Framework::Story* prototype = Framework::StoryDocumentLoader::LoadPrototype(document);
    story = engine::Object::Instantiate(prototype);
    story->gameObject()->SetName(prototype->gameObject()->name());
    // Inactive objects are included, and the listeners are in place before Execute; otherwise the
    // first command's start would be missing from the journal.
    for (Framework::Command* c : story->gameObject()->GetComponentsInChildren<Framework::Command>(true)) {
      c->onCommandStart().Add([](Framework::Command* started) { journal().Add(std::to_string(started->itemId())); });
    }
    // One frame passes before Execute, as the commands prepare themselves in the first frame after
    // they are created.
    Frames(1);
    story->Execute(story->firstNode());
    Frames(4);
  }
  // The base fixture is taken down while the settings and the folder are still in place. Both are
  // then reset, so a later fixture does not inherit them.
  void TearDown() override {
    LineFixture::TearDown();
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData({});
  }
  // Matches the whole event text; SawStart below is for events whose tail does not matter.
  bool Saw(const std::string& what) const {
    const auto seen = Seen();
    return std::find(seen.begin(), seen.end(), what) != seen.end();
  }
  bool SawStart(const std::string& prefix) const {
    for (const auto& e : Seen())
      if (e.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // The frame of the first event, -1 when it did not happen.
  // Frames from the start of command 5 to that of command 2.
  int Gap() const { return FrameOf("2") - FrameOf("5"); }
  // The gap behind a command that goes on at once.
  int ImmediateGap() {
    // Measures the gap with two plain Rec commands instead of fixing a number, so tests compare
    // against the real pace of the story. It replaces the current story and the journal, so it has
    // to run before the document under test.
    journal() = Journal();
    PlayDocument(Commands(R"({"type": "Rec", "itemId": 5}, {"type": "Rec", "itemId": 2})"));
    const int gap = Gap();
    engine::Object::Destroy(story->gameObject());
    Frames(1);
    // Without this reset, FrameOf would find the "5" and "2" of the measuring run first.
    journal() = Journal();
    return gap;
  }
  // An entry looks like "12: flow GoHome 0", which gives the text "flow GoHome 0" and the frame
  // 12. Only the first colon splits it, so colons in the text do no harm. Gap needs both events to
  // have happened: two missing ones would give -1 - -1 = 0.
  int FrameOf(const std::string& what) const {
    for (const auto& e : journal().events)
      if (e.substr(e.find(": ") + 2) == what) return std::stoi(e.substr(0, e.find(':')));
    return -1;
  }

  std::shared_ptr<RecordingEndView> endView = std::make_shared<RecordingEndView>();
  std::shared_ptr<RecordingPopUps> popUps = std::make_shared<RecordingPopUps>();
};

// The end of an episode over the sample season (frames of 0.1 s, fades of 2.4 s).

TEST_F(GameCommandsTest, StoryEndLoadsTheNextEpisodeOfTheSeasonAfterTheFade) {
  // The story scene's main camera with its fade screen.
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->AddComponent<engine::Camera>()->SetMain(true);
  cameraObject->AddComponent<Framework::CameraController>();
  engine::GameObject* fadeObject = engine::GameObject::Create("Fade");
  fadeObject->transform()->SetParent(cameraObject->transform(), false);
  auto* fade = fadeObject->AddComponent<Framework::Fade>();
  // The screen must start clear, or the opaque check after the fade would prove nothing.
  ASSERT_FALSE(fade->isScreenOpaque());
  PlayDocument(Commands(R"({"type": "StoryEnd", "itemId": 121}, {"type": "Rec", "itemId": 2})"));
  EXPECT_TRUE(Saw("pause HidePauseButton"));
  // With the four frames of PlayDocument this makes 21 frames, or 2.1 s, still inside the fade of
  // 2.4 s. Ten more bring it to 3.1 s.
  Frames(17);
  EXPECT_FALSE(Saw("assets UnloadCharacters")) << "before the fade has ended";
  Frames(10);
  EXPECT_TRUE(fade->isScreenOpaque()) << "faded to black";
  const auto seen = Seen();
  const auto at = std::find(seen.begin(), seen.end(), "assets UnloadCharacters");
  ASSERT_NE(at, seen.end());
  // The next entry is read below, so it has to exist. The episode load must follow the unloading
  // of the characters directly.
  ASSERT_NE(at + 1, seen.end());
  EXPECT_EQ(*(at + 1), "flow LoadEpisode S01E02 Low Tide");
  EXPECT_FALSE(Saw("2")) << "the story never goes on";
  EXPECT_FALSE(Saw("end Show auto"));

  // As the flow hub does: the old story goes, the next episode's comes, and it is the one played.
  engine::Object::Destroy(story->gameObject());
  // Destroy takes effect with the frame, so the old story is gone before the next one is created.
  Frames(1);
  Framework::Story* prototype =
      Framework::StoryDocumentLoader::LoadPrototype(ReadText(shipped::ContentDir() / "stories" / "s01e02.json"));
  Framework::Story* next = engine::Object::Instantiate(prototype);
  Frames(1);
  ASSERT_NE(Framework::Story::activeStory(), nullptr);
  // The active story must be the new copy, neither the destroyed story nor the prototype it was
  // made from.
  EXPECT_EQ(Framework::Story::activeStory(), next);
  EXPECT_EQ(Framework::Story::activeStory()->episode(), 2);
}

TEST_F(GameCommandsTest, StoryEndOfTheSeasonShowsTheEndViewThenFadesAndGoesHome) {
  PlayDocument(Commands(R"({"type": "StoryEnd", "itemId": 220})", 2));
  ASSERT_TRUE(Saw("end Show auto"));
  // Calling an empty function would throw, so the test stops here if the view was given no
  // callback.
  ASSERT_TRUE(endView->closed);
  Frames(10);
  EXPECT_FALSE(Saw("flow GoHome 0")) << "the view has not closed";
  // Taken before the callback runs, because the fade is timed from the closing of the view and not
  // from the start of the command.
  const int closedAt = journal().frame;
  endView->closed();
  Frames(30);
  EXPECT_FALSE(Saw("flow LoadEpisode S01E03 "));
  const int home = FrameOf("flow GoHome 0");
  ASSERT_GE(home, 0);
  // 2.4 s in frames of 0.1 s are 24 frames; up to two more are allowed for the steps around the
  // fade.
  EXPECT_GE(home - closedAt, 24) << "after the fade";
  EXPECT_LE(home - closedAt, 26);
}

TEST_F(GameCommandsTest, StoryEndWithoutAnEndViewFadesAndGoesHome) {
  for (bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "a view service without a view" : "no view service");
    // The journal starts anew, so the second round cannot pass on the "flow GoHome 0" of the
    // first.
    journal() = Journal();
    endView->exists = false;
    Framework::StoryServices::Current().endEpisodeView = installed ? endView : nullptr;
    PlayDocument(Commands(R"({"type": "StoryEnd", "itemId": 220})", 2));
    Frames(30);
    EXPECT_FALSE(Saw("end Show auto"));
    EXPECT_TRUE(Saw("flow GoHome 0"));
    engine::Object::Destroy(story->gameObject());
    Frames(1);
  }
}

TEST_F(GameCommandsTest, BackToMainMenuFadesAndGoesHomeWithoutGoingOn) {
  PlayDocument(Commands(R"({"type": "BackToMainMenu", "itemId": 5}, {"type": "Rec", "itemId": 2})"));
  // Together with PlayDocument's four frames this is 1.9 s, before the fade ends; the next 15
  // bring it to 3.4 s.
  Frames(15);
  EXPECT_FALSE(Saw("flow GoHome 0"));
  Frames(15);
  EXPECT_TRUE(Saw("flow GoHome 0"));
  EXPECT_FALSE(Saw("2"));
}

// Naming.

class NamingTest : public GameCommandsTest {
 protected:
  void Type(std::vector<std::string> names) {
    entry = std::make_shared<NameEntryStandIn>(NameEntryStandIn::Names(std::move(names)));
    Framework::StoryServices::Current().nameEntryView = entry;
  }
  void Pick(int i) {
    // A failed ASSERT leaves only this helper, not the test that called it; the checks after a
    // Pick still run.
    ASSERT_EQ(screen->Click("MenuDialog/Option" + std::to_string(i)), engine::ScreenHarness::TapResult::Tapped);
    Frames(8);
  }
  std::shared_ptr<NameEntryStandIn> entry;
};

TEST_F(NamingTest, AcceptOrTypeAgainLoop) {
  // A blank name is refused by the box; the next one passes.
  Type({"", "Robin", "Mara"});
  PlayDocument(Commands(R"({"type": "EnterPlayerName", "itemId": 107}, {"type": "Rec", "itemId": 2})"));
  Frames(10);
  // The blank name and "Robin" both went into the first opening: a refusal does not open the box
  // again, and its hint is still the one read below.
  ASSERT_EQ(entry->openCount(), 1);
  EXPECT_EQ(entry->hint(), NameEntryStandIn::kBlankHint);
  auto* command = dynamic_cast<Lanternfall::EnterPlayerName*>(CommandWithId(107));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->enteredPlayerName, "Robin");
  auto* menu = Framework::MenuDialog::activeMenuDialog();
  ASSERT_NE(menu, nullptr);

  Pick(1);  // type again: the same prompt
  Frames(10);
  EXPECT_EQ(entry->openCount(), 2);
  // "Mara" is accepted at the first try, so the hint is still the prompt the box was opened with.
  EXPECT_EQ(entry->hint(), "CREAT_NAME_PLAYER");
  EXPECT_EQ(command->enteredPlayerName, "Mara");
  EXPECT_FALSE(Saw("2"));
  // Typing alone sends nothing. The single request after the accept shows that "Robin" was never
  // sent.
  EXPECT_TRUE(h.Sent().empty());

  Pick(0);  // accept
  Frames(4);
  EXPECT_EQ(h.Center().PlayerName().value_or(""), "Mara");
  EXPECT_TRUE(Saw("2"));
  h.Flush();
  EXPECT_EQ(h.Sent(), (std::vector<std::string>{"ChangeProfileName"}));
  EXPECT_FALSE(Saw("flow GoHome 1"));
}

TEST_F(NamingTest, OptionsComeApartAndShowTheNameLiterally) {
  Type({"{b}<i>"});
  PlayDocument(Commands(R"({"type": "EnterPetName", "itemId": 107})"));
  auto* menu = Framework::MenuDialog::activeMenuDialog();
  ASSERT_NE(menu, nullptr);
  int shown = 0;
  // An entry may be null, so the pointer is tested before its object is asked.
  for (const auto& e : menu->entries()) shown += e && e->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1) << "the second option comes 0.2 s later";
  // Three frames are 0.3 s, past the 0.2 s between the options.
  Frames(3);
  shown = 0;
  for (const auto& e : menu->entries()) shown += e && e->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 2);
  auto* command = dynamic_cast<Lanternfall::EnterPetName*>(CommandWithId(107));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->enteredPetName, "{b}<i>");
  EXPECT_EQ(command->choiceTexts[0].arguments->size(), 1u);
  // The name travels as an argument of the option's text, wrapped as a literal, so its "<i>" is
  // shown and not applied.
  EXPECT_EQ(std::get<std::string>(command->choiceTexts[0].arguments->at(0)), engine::RichText::Literal("{b}<i>"));
}

// A box that lets any name through, so the handler's own check is what refuses.
class LooseBox : public Framework::INameEntryView {
 public:
  void Open(const std::string&, const std::string&, bool, std::function<void(const std::string&)> accepted) override {
    // The callback runs inside Open, before the call returns, and the given pattern and hint are
    // ignored.
    accepted(name);
  }
  std::string name;
};

TEST_F(NamingTest, APetNameTheHandlerRefusesGoesHomeAfterASecond) {
  auto box = std::make_shared<LooseBox>();
  // Twenty letters are more than the sixteen the shipped pattern admits, as the table in the next
  // test shows.
  box->name = std::string(20, 'a');
  Framework::StoryServices::Current().nameEntryView = box;
  PlayDocument(Commands(R"({"type": "EnterPetName", "itemId": 107}, {"type": "Rec", "itemId": 2})"));
  Frames(10);
  Pick(0);
  // Accepting raises exactly one alert, and the list of sent requests stays empty: the name is
  // refused before anything goes to the server.
  ASSERT_EQ(h.alert->codes.size(), 1u);
  EXPECT_FALSE(Saw("flow GoHome 1")) << "not before the alert's button";
  h.alert->PressAll();
  Frames(2);
  EXPECT_TRUE(Saw("flow GoHome 1"));
  EXPECT_FALSE(Saw("2"));
  h.Flush();
  EXPECT_TRUE(h.Sent().empty());
}

TEST_F(NamingTest, TheStandInBoxChecksAsTheRealOne) {
  // CheckText answers with the hint of the first rule broken, or with an empty string for an
  // accepted name. Length is counted in characters, not bytes: eight characters of three bytes
  // pass and nine fail, while Latin-1 text passes with sixteen and fails with seventeen.
  const std::string pattern = Framework::FablerSettings::DefaultEnterNameRegex();
  struct Case {
    const char* name;
    std::string text;
    bool sensitiveWords;
    std::string hint;
    // Null means the shipped pattern.
    const char* otherPattern = nullptr;
  } cases[] = {
      {"blank", "", true, NameEntryStandIn::kBlankHint},
      {"plain", "Robin", true, ""},
      {"eight of any kind", "\xE5\xB0\x8F\xE8\x88\xB9\xE5\xB0\x8F\xE8\x88\xB9\xE5\xB0\x8F\xE8\x88\xB9\xE5\xB0\x8F\xE8\x88\xB9", true, ""},
      {"nine beyond Latin-1", "\xE5\xB0\x8F\xE8\x88\xB9\xE5\xB0\x8F\xE8\x88\xB9\xE5\xB0\x8F\xE8\x88\xB9\xE5\xB0\x8F\xE8\x88\xB9\xE5\xB0\x8F", true, NameEntryStandIn::kPatternHint},
      {"sixteen Latin-1", "abcdefghijklmnop", true, ""},
      {"seventeen", "abcdefghijklmnopq", true, NameEntryStandIn::kPatternHint},
      {"a forbidden word split by spaces", "bilge worm", true, NameEntryStandIn::kForbiddenHint},
      {"a forbidden word, the check off", "bilgeworm", false, ""},
      // Only the plain space is taken out before the forbidden words are looked for.
      {"a forbidden word split by a tab", "bilge\tworm", true, ""},
      {"only spaces: not blank, nothing forbidden", "        ", true, ""},
      {"a pattern that does not compile refuses", "Robin", true, NameEntryStandIn::kPatternHint, "^(Robin"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameEntryStandIn::CheckText(c.text, c.otherPattern ? c.otherPattern : pattern, c.sensitiveWords), c.hint)
        << c.name;
  }

  // A refused name leaves the box open with its hint; the callback runs once, with the accepted name.
  NameEntryStandIn box;
  std::vector<std::string> accepted;
  box.Open("CREAT_NAME_PET", pattern, true, [&](const std::string& n) { accepted.push_back(n); });
  EXPECT_FALSE(box.OnClickOK("bilgeworm"));
  EXPECT_EQ(box.hint(), NameEntryStandIn::kForbiddenHint);
  EXPECT_TRUE(box.isOpen());
  EXPECT_TRUE(box.OnClickOK("Pip"));
  // The accepted name has closed the box, so a second click returns false and does not reach the
  // callback.
  EXPECT_FALSE(box.OnClickOK("Pip"));
  EXPECT_EQ(accepted, (std::vector<std::string>{"Pip"}));
}

// The item collection, over a season with a collection command (13) after line 12.

class CollectionTest : public GameCommandsTest {
 protected:
  // The collection command needs a season that contains it, so this fixture brings its own
  // configs.
  CollectionTest() : GameCommandsTest(FixtureConfigs()) {}
  void SetUp() override {
    GameCommandsTest::SetUp();
    auto& p = h.Progression();
    auto config = h.Center().StoryConfig()->GetEpisode(1, 1);
    int32_t branch = -1;
    // The command id and the two runtime indices describe one position and have to agree, so the
    // indices are looked up from the same id 14. The lookup returns the index and fills in the
    // branch.
    p.currentCommandId = 14;
    p.runtime_command_idx = config->FindCommandIndexFromCommandId(14, branch);
    p.runtime_branch_idx = branch;
    // The document names only command 13. Collection 7, item 1001 and amount 2 stand in this
    // cached record alone, so seeing them on the command proves that it read the record.
    auto record = Text(13, "");
    record->commandType = LnF::Game::Config::CommandType::ITEMCOLLECTION;
    record->itemCollectionId = 7;
    record->itemId = 1001;
    record->itemAmount = 2;
    Cache({record});
  }
  // A table with one item, whose id decides whether the record's item 1001 is found.
  static std::shared_ptr<Lanternfall::ItemData> Table(int32_t itemId) {
    auto table = std::make_shared<Lanternfall::ItemData>();
    Lanternfall::ItemData::Item item;
    item.itemId = itemId;
    item.itemDesUI = Framework::LocalizableString("ITEM_HINT");
    table->items.push_back(item);
    return table;
  }
  void Run() {
    PlayDocument(Commands(R"({"type": "ItemCollection", "itemId": 13}, {"type": "Rec", "itemId": 2})"));
    Frames(4);
    // Queued requests go out here, so the tests can read Sent right after Run.
    h.Flush();
  }
};

TEST_F(CollectionTest, ClaimsTheCollectionWithTheDetailRecordsValues) {
  assets->itemTable = Table(1001);
  Run();
  auto* command = CommandWithId(13);
  EXPECT_EQ(command->itemCollectionId(), 7);
  EXPECT_EQ(command->itemIdForCollection(), 1001);
  EXPECT_EQ(command->itemAmount(), 2);
  EXPECT_EQ(command->GetSummary(), "ItemCollection:7 ItemId:1001 Amount:2");
  EXPECT_EQ(h.Sent(), (std::vector<std::string>{"UpdateCollection"}));
  EXPECT_TRUE(h.alert->codes.empty());
  EXPECT_TRUE(h.Center().PlayerItem()->isClaimedItemCollection(7));
  // The popup opens with the item's hint and the story does not wait for it.
  EXPECT_TRUE(Saw("popup CollectionHint PopUp " + Framework::LocalizableString("ITEM_HINT").localized()));
  EXPECT_TRUE(Saw("2"));
}

TEST_F(CollectionTest, AClaimedCollectionShowsThePopupAndSendsNothing) {
  assets->itemTable = Table(1001);
  // Claimed before the run, so the command finds nothing left to claim; the popup is still shown.
  h.Center().PlayerItem()->claimItemCollection(7);
  Run();
  EXPECT_TRUE(SawStart("popup CollectionHint PopUp"));
  EXPECT_TRUE(h.Sent().empty());
  EXPECT_TRUE(Saw("2"));
}

TEST_F(CollectionTest, AMissingItemOrTableIsSkipped) {
  for (bool withTable : {true, false}) {
    SCOPED_TRACE(withTable ? "the item is not in the table" : "no table");
    journal() = Journal();
    // Table 1002 lacks the record's item 1001. In both rounds nothing is claimed, so the first
    // round does not change what the second one starts from.
    assets->itemTable = withTable ? Table(1002) : nullptr;
    Run();
    EXPECT_FALSE(SawStart("popup"));
    EXPECT_TRUE(h.Sent().empty());
    EXPECT_TRUE(Saw("2"));
    engine::Object::Destroy(story->gameObject());
    Frames(1);
  }
}

// Popups, markers and tutorials.

TEST_F(GameCommandsTest, PopUpWindowWaitsForAnOpenedPopupOnly) {
  PlayDocument(Commands(
      R"({"type": "PopUpWindow", "itemId": 5, "popUpName": "Rating", "prototype": "PopUpRating", "param": "p"},)"
      R"( {"type": "Rec", "itemId": 2})"));
  EXPECT_TRUE(Saw("popup Rating PopUpRating p"));
  Frames(10);
  EXPECT_FALSE(Saw("2")) << "the popup is open";
  // Exactly one popup opened, so the call below has a callback to run.
  ASSERT_EQ(popUps->closers.size(), 1u);
  popUps->closers[0]();
  Frames(3);
  EXPECT_TRUE(Saw("2"));

  // Unknown, not wanted now or without its view: the story goes on at once.
  engine::Object::Destroy(story->gameObject());
  Frames(1);
  journal() = Journal();
  popUps->opens = false;
  PlayDocument(Commands(
      R"({"type": "PopUpWindow", "itemId": 5, "popUpName": "X", "prototype": "NoSuchClass"}, {"type": "Rec", "itemId": 2})"));
  EXPECT_TRUE(Saw("2"));
}

TEST_F(GameCommandsTest, SecretSceneStartHaltsTheStory) {
  PlayDocument(Commands(R"({"type": "SecretSceneStart", "itemId": 5}, {"type": "Rec", "itemId": 2})"));
  // Fifty frames are 5 s. The "5" below shows that the command did start, so the missing "2" means
  // a halt and not a story that never ran.
  Frames(50);
  EXPECT_TRUE(Saw("5"));
  EXPECT_FALSE(Saw("2"));
}

TEST_F(GameCommandsTest, ShareSecretSceneGoesOnAtOnce) {
  // Measured first, because the measuring run plays a story of its own and empties the journal.
  const int immediate = ImmediateGap();
  PlayDocument(Commands(
      R"({"type": "ShareSecretScene", "itemId": 5, "m_SecretSceneName": "ss_pier_song"}, {"type": "Rec", "itemId": 2})"));
  EXPECT_EQ(Gap(), immediate);
  auto* share = dynamic_cast<Lanternfall::ShareSecretScene*>(CommandWithId(5));
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->GetSummary(), "ShareSecretScene: ss_pier_song");
  // The story lists no secret scene.
  EXPECT_EQ(share->GetError(), "There is no secretScene");
  // An empty name gives the same message as a name the story does not list.
  share->SetSecretSceneName("");
  EXPECT_EQ(share->GetError(), "There is no secretScene");
}

TEST_F(GameCommandsTest, ShowTutorialOfAnyTypeNeverDelaysTheStory) {
  const int immediate = ImmediateGap();
  for (int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    // Otherwise FrameOf would return the frames of the previous type.
    journal() = Journal();
    PlayDocument(Commands(R"({"type": "ShowTutorial", "itemId": 5, "m_TutoType": )" + std::to_string(type) +
                          R"(}, {"type": "Rec", "itemId": 2})"));
    // As fast as a command that goes on at once.
    EXPECT_EQ(Gap(), immediate);
    engine::Object::Destroy(story->gameObject());
    Frames(1);
  }
}

TEST_F(GameCommandsTest, PhoneEndsWaitsASecondOfGameTime) {
  PlayDocument(Commands(R"({"type": "PhoneEnds", "itemId": 5}, {"type": "Rec", "itemId": 2})"));
  Frames(20);
  const int waited = Gap();
  // One second is ten frames; up to four more cover the steps around the wait. Had "2" not
  // started, the gap would be negative and fail here.
  EXPECT_GE(waited, 10);
  EXPECT_LE(waited, 14);
}

TEST_F(GameCommandsTest, SharingTutorialFlagsTheTutorialUntilItWasShown) {
  using Harborlight::SharingTutorial;
  const std::string doc = Commands(R"({"type": "SharingTutorial", "itemId": 5}, {"type": "Rec", "itemId": 2})");
  struct Case {
    const char* name;
    int shown;  // -1: absent
    int runs;
    bool triggered;
  } cases[] = {{"never shown", -1, 1, true}, {"shown 0, run twice", 0, 2, true}, {"shown", 1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Keys left by the previous case would decide this one, so the store is emptied first.
    engine::PlayerPrefs::DeleteAll();
    if (c.shown >= 0) engine::PlayerPrefs::SetInt(SharingTutorial::kShownKey, c.shown);
    // The test's own writes are saved here, so unsaved changes found at the end could only come
    // from the command.
    engine::PlayerPrefs::Save();
    for (int i = 0; i < c.runs; ++i) {
      journal() = Journal();
      PlayDocument(doc);
      EXPECT_TRUE(Saw("2"));
      engine::Object::Destroy(story->gameObject());
      Frames(1);
    }
    // A stored 0 counts as not shown, the same as a missing key, and a second run keeps the flag.
    // Once 1 is stored, the key is not even created.
    EXPECT_EQ(engine::PlayerPrefs::HasKey(SharingTutorial::kTriggeredKey), c.triggered);
    EXPECT_EQ(SharingTutorial::wasTriggered(), c.triggered);
    // Written through to the file at once.
    EXPECT_FALSE(engine::PlayerPrefs::HasUnsavedChanges());
  }
}

TEST_F(GameCommandsTest, TheAlbumShowsTheSecretScenesLocationOnItsSprite) {
  engine::GameObject* album = engine::GameObject::Create("AlbumSecretScene");
  engine::GameObject* picture = engine::GameObject::Create("Picture");
  // The picture hangs below the album, so the layer checks at the end show that the layer reaches
  // children too.
  picture->transform()->SetParent(album->transform(), false);
  auto* scene = album->AddComponent<Lanternfall::AlbumSecretScene>();
  scene->m_Sprite = picture->AddComponent<engine::SpriteRenderer>();
  auto data = std::make_shared<Framework::BackgroundData>();
  data->name = "bg_pier_dawn";
  data->backgroundLight = {0.5f, 0.25f, 1, 1};
  assets->albumData = data;
  assets->albumSprite = engine::Sprite::Create("bg_pier_dawn", std::make_shared<engine::Texture>(4, 4));

  scene->Show("bg_pier_dawn");
  EXPECT_TRUE(Saw("assets LoadAlbumBackground bg_pier_dawn"));
  // Show only starts the load; the sprite arrives in a later frame.
  EXPECT_EQ(scene->m_Sprite->sprite(), nullptr) << "not before the location has loaded";
  Frames(2);
  EXPECT_EQ(assets->albumLoads, (std::vector<std::string>{"bg_pier_dawn"}));
  EXPECT_EQ(scene->m_Sprite->sprite(), assets->albumSprite);
  // The location's light becomes the tint of the sprite, so the picture is coloured by its data
  // and not by the image alone.
  EXPECT_EQ(scene->m_Sprite->color(), data->backgroundLight);
  EXPECT_EQ(album->layer(), Framework::StageLayers::Background());
  EXPECT_EQ(picture->layer(), Framework::StageLayers::Background());
}

}  // namespace
}  // namespace story_test
