/*
 * Checks how CharacterManager assigns the Left, Middle and Right slots as characters enter and
 * leave, and what the rest of the stage sees of it. Characters are created first and then entered,
 * left or placed at once; OnScreen gives the occupied slots, while StageView gives the snapshot
 * read from outside. Enter and Leave run over several frames and return a completion flag, so most
 * tests wait a second before judging the result. The later tests cover rejected requests,
 * creation, slot coordinates, the blur rule and sorting.
 */
#include <gtest/gtest.h>

#include "stage/services/StageView.h"
#include "stage/tests/CharacterStageSupport.h"

namespace {

using engine::LogLevel;
using Framework::Character;
using Framework::CharacterManager;
using P = Framework::CharacterPosition;
using stage_test::Slots;

class CharacterManagerTest : public stage_test::CharacterStageFixture {
 public:
  // A script step: enter a name, or leave it with or without repositioning.
  struct Step {
    // Leave lets the others close up afterwards; LeaveInPlace keeps them where they are, which is
    // how the tables reach states such as Left alone.
    enum { Enter, Leave, LeaveInPlace } kind;
    const char* name;
  };
  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      // Creating a name that already exists is skipped, so this can run before each step,
      // including a leave.
      manager->CreateCharacter(s.name);
      if (s.kind == Step::Enter) Enter(s.name);
      if (s.kind == Step::Leave) Leave(s.name, true);
      if (s.kind == Step::LeaveInPlace) Leave(s.name, false);
      // One second lets the movement and fade of a step finish before the next one begins.
      Seconds(1);
    }
  }
};

using S = CharacterManagerTest::Step;

TEST_F(CharacterManagerTest, EntryTable) {
  struct Case {
    const char* name;
    std::vector<S> steps;
    Slots after;
  };
  // An empty stage fills Middle. A lone character at Middle moves to Right while the newcomer
  // takes Left. With both sides taken the newcomer gets Middle, and otherwise the free side. In
  // the last row Anna, Ben and Cleo end at Right, Left and Middle; Ben then leaves in place, so
  // Dan finds Left free.
  const Case cases[] = {
      {"the first enters at Middle", {{S::Enter, "Anna"}}, {{P::Middle, "Anna"}}},
      {"the second enters at Left, the first moves to Right",
       {{S::Enter, "Anna"}, {S::Enter, "Ben"}},
       {{P::Left, "Ben"}, {P::Right, "Anna"}}},
      {"the third enters at Middle",
       {{S::Enter, "Anna"}, {S::Enter, "Ben"}, {S::Enter, "Cleo"}},
       {{P::Middle, "Cleo"}, {P::Left, "Ben"}, {P::Right, "Anna"}}},
      {"only Left taken: the next enters at Right",
       {{S::Enter, "Anna"}, {S::Enter, "Ben"}, {S::LeaveInPlace, "Anna"}, {S::Enter, "Cleo"}},
       {{P::Left, "Ben"}, {P::Right, "Cleo"}}},
      {"only Right taken: the next enters at Left",
       {{S::Enter, "Anna"}, {S::Enter, "Ben"}, {S::LeaveInPlace, "Ben"}, {S::Enter, "Cleo"}},
       {{P::Left, "Cleo"}, {P::Right, "Anna"}}},
      {"Left and Middle taken: the next enters at Right",
       {{S::Enter, "Anna"}, {S::Enter, "Ben"}, {S::Enter, "Cleo"}, {S::LeaveInPlace, "Anna"}, {S::Enter, "Dan"}},
       {{P::Middle, "Cleo"}, {P::Left, "Ben"}, {P::Right, "Dan"}}},
      {"Right and Middle taken: the next enters at Left",
       {{S::Enter, "Anna"}, {S::Enter, "Ben"}, {S::Enter, "Cleo"}, {S::LeaveInPlace, "Ben"}, {S::Enter, "Dan"}},
       {{P::Middle, "Cleo"}, {P::Left, "Dan"}, {P::Right, "Anna"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts on a new engine and stage, so characters and slots of the row before cannot
    // influence it.
    NewEngine();
    BuildStage();
    Run(c.steps);
    EXPECT_EQ(OnScreen(), c.after);
    ExpectConsistent();
    for (const auto& [slot, name] : c.after) {
      // The slot table alone would not show a character that was registered but never moved, so
      // the actual x is compared as well.
      EXPECT_NEAR(Get(name)->transform()->position().x, manager->GetWorldPosition(slot).x, 1e-4) << name;
      EXPECT_TRUE(Get(name)->gameObject()->activeSelf());
    }
  }
}

TEST_F(CharacterManagerTest, LeaveTable) {
  const std::vector<S> middleOnly = {{S::Enter, "Anna"}};
  // Anna has to leave without repositioning, or Ben would move from Left to Middle.
  const std::vector<S> leftOnly = {{S::Enter, "Anna"}, {S::Enter, "Ben"}, {S::LeaveInPlace, "Anna"}};
  const std::vector<S> sides = {{S::Enter, "Anna"}, {S::Enter, "Ben"}};  // Ben Left, Anna Right
  const std::vector<S> all = {{S::Enter, "Anna"}, {S::Enter, "Ben"}, {S::Enter, "Cleo"}};
  std::vector<S> leftMiddle = all;  // Ben Left, Cleo Middle
  leftMiddle.push_back({S::LeaveInPlace, "Anna"});
  std::vector<S> rightMiddle = all;  // Anna Right, Cleo Middle
  rightMiddle.push_back({S::LeaveInPlace, "Ben"});
  struct Case {
    const char* name;
    std::vector<S> setup;
    const char* leaver;
    bool reposition;
    Slots after;
  };
  // With repositioning, one remaining character ends at Middle and two end at the sides. When Ben
  // leaves Left of a full stage, for example, Cleo moves from Middle to Left and Anna stays at
  // Right. Nobody moves if those who remain already stand that way.
  const Case cases[] = {
      {"Middle alone", middleOnly, "Anna", true, {}},
      {"Left alone", leftOnly, "Ben", true, {}},
      {"sides, Left leaves: Right to Middle", sides, "Ben", true, {{P::Middle, "Anna"}}},
      {"sides, Right leaves: Left to Middle", sides, "Anna", true, {{P::Middle, "Ben"}}},
      {"sides without repositioning", sides, "Ben", false, {{P::Right, "Anna"}}},
      {"Left and Middle, Middle leaves: Left to Middle", leftMiddle, "Cleo", true, {{P::Middle, "Ben"}}},
      {"Left and Middle, Left leaves: nobody moves", leftMiddle, "Ben", true, {{P::Middle, "Cleo"}}},
      {"Right and Middle, Middle leaves: Right to Middle", rightMiddle, "Cleo", true, {{P::Middle, "Anna"}}},
      {"Right and Middle, Right leaves: nobody moves", rightMiddle, "Anna", true, {{P::Middle, "Cleo"}}},
      {"all three, Left leaves: Middle to Left", all, "Ben", true, {{P::Left, "Cleo"}, {P::Right, "Anna"}}},
      {"all three, Right leaves: Middle to Right", all, "Anna", true, {{P::Left, "Ben"}, {P::Right, "Cleo"}}},
      {"all three, Middle leaves: the sides stay", all, "Cleo", true, {{P::Left, "Ben"}, {P::Right, "Anna"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    BuildStage();
    Run(c.setup);
    auto done = Leave(c.leaver, c.reposition);
    Seconds(1);
    EXPECT_TRUE(*done);
    EXPECT_EQ(OnScreen(), c.after);
    ExpectConsistent();
    Character* leaver = Get(c.leaver);
    // A character that has left is at Offscreen, while one that was created but never entered has
    // the position None.
    EXPECT_EQ(leaver->position(), P::Offscreen);
    EXPECT_FALSE(leaver->gameObject()->activeSelf()) << "deactivated at the end of its fade";
    EXPECT_NEAR(leaver->transform()->position().x, manager->GetWorldPosition(P::Offscreen).x, 1e-4);
    for (const auto& [slot, name] : c.after) {
      EXPECT_NEAR(Get(name)->transform()->position().x, manager->GetWorldPosition(slot).x, 1e-4) << name;
    }
  }
}

TEST_F(CharacterManagerTest, TheNextEnterAfterTheMiddleOfThreeLeftGoesToMiddle) {
  // Cleo's leave frees Middle with both sides still taken, so Dan enters there and neither Ben nor
  // Anna has to move.
  Run({{S::Enter, "Anna"}, {S::Enter, "Ben"}, {S::Enter, "Cleo"}, {S::Leave, "Cleo"}, {S::Enter, "Dan"}});
  EXPECT_EQ(OnScreen(), (Slots{{P::Middle, "Dan"}, {P::Left, "Ben"}, {P::Right, "Anna"}}));
}

TEST_F(CharacterManagerTest, ResumePlacesTwoAtOnceOpaqueInTheBackgroundDepth) {
  manager->CreateCharacters({"Anna", "Ben"});
  Frames(2);  // past the first-frame pass: the parked characters are inactive
  ASSERT_FALSE(Get("Anna")->gameObject()->activeSelf());
  // Both calls come in the same frame, and the slots are read before another one passes, so
  // registration cannot depend on a later step.
  manager->ShowImmediately("Anna", P::Left);
  manager->ShowImmediately("Ben", P::Right);
  EXPECT_EQ(OnScreen(), (Slots{{P::Left, "Anna"}, {P::Right, "Ben"}})) << "registered at once";
  Frames(1);
  ExpectConsistent();
  for (const char* name : {"Anna", "Ben"}) {
    Character* c = Get(name);
    EXPECT_TRUE(c->gameObject()->activeSelf()) << name;
    EXPECT_TRUE(c->isVisible());
    EXPECT_NEAR(c->transform()->position().x, manager->GetWorldPosition(c->position()).x, 1e-4) << "no movement";
  }
  EXPECT_FLOAT_EQ(RenderAlpha(), 1) << "opaque";
  // The depth is read after half a second, so it is the settled value and not one from the moment
  // of placement.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(ModelZ("Anna"), 0.05f);
  EXPECT_FLOAT_EQ(ModelZ("Ben"), 0.05f);
  EXPECT_FALSE(Get("Anna")->isInForeground());
  // The stage camera's culling mask holds just the Character layer, so the model has to be on it
  // to be seen.
  const int character = Framework::StageLayers::Character();
  for (const char* name : {"Anna", "Ben"}) {
    EXPECT_NE(Get(name)->gameObject()->layer(), Framework::StageLayers::RenderTexture()) << name;
    EXPECT_EQ(Get(name)->modelTransform()->gameObject()->layer(), character)
        << name << " stays visible to the stage camera";
  }
}

TEST_F(CharacterManagerTest, APlacementIntoATakenOrCompositeSlotLeavesTheCharacterParked) {
  manager->CreateCharacters({"Anna", "Ben", "Cleo"});
  manager->ShowImmediately("Anna", P::Left);
  engine::test::LogCapture log;
  manager->ShowImmediately("Ben", P::Left);
  // SidePositions combines Left and Right, 4 + 8 = 12, which is the number in the log message. It
  // names no single place, so Cleo cannot be put there.
  manager->ShowImmediately("Cleo", P::SidePositions);
  manager->ShowImmediately("Nobody", P::Middle);
  Frames(2);
  EXPECT_EQ(OnScreen(), (Slots{{P::Left, "Anna"}}));
  ExpectConsistent();
  // A refused placement must leave the character as it was created, with no slot recorded.
  EXPECT_EQ(Get("Ben")->position(), P::None);
  EXPECT_EQ(Get("Cleo")->position(), P::None);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Ben\" cannot be placed in slot 4"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Cleo\" cannot be placed in slot 12"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no character \"Nobody\""));
}

// The snapshot the game rules read, after every step of a scene; each enter
// and leave shows in it one frame after it was asked for.
TEST_F(CharacterManagerTest, TheSnapshotFollowsAScriptedScene) {
  Framework::StageView view;
  manager->CreateCharacters({"Anna", "Ben", "Cleo"});
  // Keying by position makes the comparison independent of the order in which the snapshot lists
  // the characters.
  auto names = [&] {
    std::map<int, std::string> out;
    for (const auto& c : view.CharactersOnScreen()) out[c.position] = *c.name;
    return out;
  };
  // before is the number on screen ahead of the call. The size is checked in the same frame, where
  // it must be unchanged, and again one frame later.
  auto enterAndCheck = [&](const char* name, size_t before) {
    Enter(name);
    EXPECT_EQ(view.CharactersOnScreen().size(), before) << name << ": unchanged in the frame of the call";
    Frames(1);
    EXPECT_EQ(view.CharactersOnScreen().size(), before + 1) << name << ": one frame later";
    Seconds(1);
  };
  enterAndCheck("Anna", 0);
  enterAndCheck("Ben", 1);
  enterAndCheck("Cleo", 2);
  // The keys are the slot values: 2 is Middle, 4 is Left and 8 is Right.
  EXPECT_EQ(names(), (std::map<int, std::string>{{2, "Cleo"}, {4, "Ben"}, {8, "Anna"}}));

  Leave("Cleo");
  EXPECT_EQ(view.CharactersOnScreen().size(), 3u);
  Frames(1);
  EXPECT_EQ(view.CharactersOnScreen().size(), 2u);
  Seconds(1);
  EXPECT_EQ(names(), (std::map<int, std::string>{{4, "Ben"}, {8, "Anna"}}));

  Character::SetZoom("Anna", "Close", 0, false, false);
  Character::SetExpression("Ben", "Face-Smile");
  Character::SetAvatarAndAdornments("Ben", "Coat", {"Hat"});
  auto views = view.CharactersOnScreen();
  ASSERT_EQ(views.size(), 2u);
  // Here index 0 is Ben at slot 4 and index 1 is Anna at slot 8. Each setting must reach the named
  // character alone, so Ben, whose zoom was not touched, still reports Normal.
  EXPECT_EQ(*views[0].name, "Ben");
  EXPECT_EQ(*views[0].expression, "Face-Smile");
  EXPECT_EQ(*views[0].avatar, "Coat");
  ASSERT_TRUE(views[0].adornments);
  EXPECT_EQ(views[0].adornments->size(), 1u);
  EXPECT_EQ(*views[1].zoom, "Close");
  EXPECT_EQ(*views[0].zoom, "Normal");

  // Ben leaves: Anna moves from Right to Middle.
  Leave("Ben");
  // The slot changes one frame after the call, while Anna is still on her way; her x is compared
  // after another second.
  Frames(1);
  EXPECT_EQ(names(), (std::map<int, std::string>{{2, "Anna"}}));
  Seconds(1);
  // The views are fetched again because the earlier result describes the scene before Ben left.
  // Anna's zoom must survive her change of slot.
  views = view.CharactersOnScreen();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].position, 2);
  EXPECT_EQ(*views[0].zoom, "Close");
  EXPECT_NEAR(Get("Anna")->transform()->position().x, manager->GetWorldPosition(P::Middle).x, 1e-4);
  EXPECT_EQ(*view.ActiveBackgroundName(), "Park");
}

TEST_F(CharacterManagerTest, UnregisteredNamesAndAFullStageCompleteWithoutAChange) {
  Run({{S::Enter, "Anna"}, {S::Enter, "Ben"}, {S::Enter, "Cleo"}});
  const Slots before = OnScreen();
  manager->CreateCharacter("Dan");
  // Dan's place is saved so the test can show that a refused enter does not move him either.
  const auto danX = Get("Dan")->transform()->position().x;
  engine::test::LogCapture log;
  auto full = Enter("Dan");
  auto unknownEnter = Enter("Nobody");
  auto unknownLeave = Leave("Nobody");
  // Unknown names complete within the call, with no frame passed. The enter on a full stage is
  // checked for completion after the wait.
  EXPECT_TRUE(*unknownEnter);
  EXPECT_TRUE(*unknownLeave);
  Seconds(1);
  EXPECT_TRUE(*full);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "All three slots are taken"));
  EXPECT_EQ(OnScreen(), before);
  ExpectConsistent();
  EXPECT_EQ(Get("Dan")->position(), P::None);
  EXPECT_EQ(Get("Dan")->transform()->position().x, danX);
  Character::SetZoom("Nobody", "Close", 0, false, false);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SetZoom: no character \"Nobody\""));
}

TEST_F(CharacterManagerTest, AnEnterOfOneOnScreenAndALeaveOfOneNeverEntered) {
  Run({{S::Enter, "Anna"}});
  manager->CreateCharacter("Ben");
  engine::test::LogCapture log;
  // Both mistaken requests must report completion at once, since a script waiting for either of
  // them would otherwise stop there.
  auto again = Enter("Anna");
  EXPECT_TRUE(*again);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Character is already on screen."));
  auto never = Leave("Ben");
  EXPECT_TRUE(*never);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Ben cannot leave since the character did not came in the first place!"));
  Seconds(1);
  EXPECT_EQ(OnScreen(), (Slots{{P::Middle, "Anna"}}));
}

TEST_F(CharacterManagerTest, CreationSkipsPlayersRepeatsAndMissingDefinitions) {
  engine::test::LogCapture log;
  manager->CreateCharacters({"Anna", "Me", "Anna", "Unknown"});
  // Of the four entries only the first Anna is created: Me is skipped, the second Anna is a repeat
  // and Unknown has no definition.
  EXPECT_EQ(manager->characters().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No character definition \"Unknown\""));
  Character* anna = Get("Anna");
  EXPECT_EQ(anna->gameObject()->name(), "Anna");
  EXPECT_EQ(anna->transform()->parent(), manager->transform());
  EXPECT_EQ(anna->position(), P::None);
  EXPECT_FALSE(anna->isVisible());
  EXPECT_NEAR(anna->transform()->position().x, manager->GetWorldPosition(P::Offscreen).x, 1e-4);
  EXPECT_EQ(anna->modelTransform()->localPosition(), (engine::Vector3{0.25f, 0.5f, 0})) << "the template's x and y";

  // Created before the first-frame pass: deactivated; later ones stay active.
  Frames(2);
  EXPECT_FALSE(anna->gameObject()->activeSelf());
  manager->CreateCharacter("Ben");
  Frames(2);
  EXPECT_TRUE(Get("Ben")->gameObject()->activeSelf());

  manager->DestroyCharacter("Anna");
  // The second call finds the character already gone and has to be tolerated.
  manager->DestroyCharacter("Anna");
  EXPECT_EQ(manager->GetCharacterInstance("Anna"), nullptr);
}

TEST_F(CharacterManagerTest, SlotPositions) {
  // None and composite values have no place of their own and give zero. Middle is also at x 0 and
  // y 0, but its z of 1.9 sets it apart.
  EXPECT_EQ(manager->GetWorldPosition(P::None), engine::Vector3::zero());
  EXPECT_EQ(manager->GetWorldPosition(P::SidePositions), engine::Vector3::zero());
  const engine::Vector3 middle = manager->GetWorldPosition(P::Middle);
  EXPECT_EQ(middle, (engine::Vector3{0, 0, 1.9f}));
  // Orthographic size 5 on a 64 x 48 screen: 13.33 units wide; the sides at a quarter of it.
  EXPECT_NEAR(manager->GetWorldPosition(P::Left).x, -0.25f * 5 * 2 * 64 / 48.0f, 1e-4);
  EXPECT_NEAR(manager->GetWorldPosition(P::Right).x, 0.25f * 5 * 2 * 64 / 48.0f, 1e-4);
  // Offscreen lies one and a half screen widths from the centre, 1.5 x 13.33 = 20 units, well
  // beyond the visible edge at 6.67.
  EXPECT_NEAR(manager->GetWorldPosition(P::Offscreen).x, 1.5f * 5 * 2 * 64 / 48.0f, 1e-4);
  EXPECT_EQ(stageCamera->farClipPlane(), 5);
  EXPECT_EQ(stageCamera->clearFlags(), engine::CameraClearFlags::Nothing);
  EXPECT_EQ(stageCamera->cullingMask(), 1 << Framework::StageLayers::Character());

  engine::GameObject* other = engine::GameObject::Create("Other");
  // This manager is never initialised, so asking it for a slot logs an error and returns zero.
  // Adding it must not displace the active one.
  auto* fresh = other->AddComponent<CharacterManager>(stageCamera);
  engine::test::LogCapture log;
  EXPECT_EQ(fresh->GetWorldPosition(P::Middle), engine::Vector3::zero());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The character positions have not been initialized yet."));
  EXPECT_EQ(CharacterManager::active(), manager) << "the first manager stays active";
}

TEST_F(CharacterManagerTest, TheBlurFollowsTheFirstAndTheLastCharacter) {
  manager->CreateCharacters({"Anna", "Ben"});
  Enter("Anna");
  // The rule is asked in the frame of the enter or leave, before that change shows on screen. Anna
  // therefore counts as the first with nobody there yet, and each leaver below is still counted:
  // Ben as one of two, Anna as the last.
  background->UpdateBlurStatus(true);
  EXPECT_TRUE(background->isBlurred()) << "the first enter blurs";
  Seconds(1);
  EXPECT_NEAR(blur->blurSize(), 3, 1e-4);
  Enter("Ben");
  background->UpdateBlurStatus(true);
  Seconds(1);
  Leave("Ben");
  background->UpdateBlurStatus(false);
  Seconds(1);
  EXPECT_TRUE(background->isBlurred()) << "one of two leaving keeps the blur";
  Leave("Anna");
  background->UpdateBlurStatus(false);
  // At this point the size has dropped from 3 to about 1.5, halfway; the next wait takes the
  // unblur past its end.
  Seconds(0.25);
  EXPECT_NEAR(blur->blurSize(), 1.5f, 0.1f);
  Seconds(0.5);
  EXPECT_FALSE(background->isBlurred());
  EXPECT_FALSE(blur->enabled());
}

TEST_F(CharacterManagerTest, SortAndCheck) {
  manager->CreateCharacters({"Anna", "Ben", "Cleo"});
  // The z values are 1, 3 and 1, so Ben comes first, and Anna and Cleo keep their order in the
  // list because they are equal.
  Get("Anna")->transform()->SetLocalPosition({0, 0, 1});
  Get("Ben")->transform()->SetLocalPosition({0, 0, 3});
  Get("Cleo")->transform()->SetLocalPosition({0, 0, 1});
  std::vector<Character*> list = {Get("Anna"), Get("Ben"), Get("Cleo")};
  CharacterManager::SortCharacters(list);
  EXPECT_EQ(list, (std::vector<Character*>{Get("Ben"), Get("Anna"), Get("Cleo")})) << "largest first, stable";
  EXPECT_FALSE(manager->CheckPositions(P::CenterPositions));
  manager->ShowImmediately("Anna", P::Right);
  // One occupied slot of a combination is enough: Anna at Right satisfies SidePositions although
  // Left is empty, but not LeftMiddle, which does not include Right.
  EXPECT_TRUE(manager->CheckPositions(P::SidePositions));
  EXPECT_FALSE(manager->CheckPositions(P::LeftMiddle));
}

}  // namespace
