/*
 * Checks how characters behave on a built stage, and how their data is read and completed. The
 * stage tests share a rhythm: create a character, ask for an enter, leave, zoom or move, step time
 * with Frames or Seconds, then compare transforms, flags, tints and render opacity. Where a check
 * follows a call with no time stepped between, the effect must be complete when the call returns,
 * which tells immediate changes from tweened ones. The data tests at the end need no stage.
 */
#include <gtest/gtest.h>

#include "engine/json/JsonValue.h"
#include "stage/render/RenderCharacterTemplate.h"
#include "stage/services/BuiltinTemplates.h"
#include "stage/tests/CharacterStageSupport.h"
#include "storytool/settings/ZoomSize.h"

namespace {

using engine::Vector3;
using Framework::Character;
using Framework::CharacterData;
using Framework::ZoomSize;
using P = Framework::CharacterPosition;

class CharacterTest : public stage_test::CharacterStageFixture {};

TEST_F(CharacterTest, TheCameraEntranceEndsAtTheSlotWithItsOwnZoom) {
  manager->CreateCharacter("Anna");
  Character* anna = Get("Anna");
  // The zoom is set before the entrance so that its end can be told apart from the default: the
  // character must finish at "Close", although the entrance itself starts from "ZoomInMax".
  anna->SetZoom("Close", 0, false, false);
  auto* mainParallax = mainCamera->gameObject()->GetComponent<Framework::Parallax>();
  auto* stageParallax = stageCamera->gameObject()->GetComponent<Framework::Parallax>();
  auto done = Enter("Anna", true);
  Frames(2);
  // Both parallaxes are off while the entrance moves the cameras' view and must be on again at its
  // end.
  EXPECT_FALSE(mainParallax->enabled());
  EXPECT_FALSE(stageParallax->enabled());
  EXPECT_EQ(anna->transform()->localScale(), ZoomSize::ZoomScale("ZoomInMax"));
  EXPECT_GT(anna->transform()->position().y, 0) << "starts above its slot";
  Seconds(0.5);
  EXPECT_EQ(background->sprite()->transform()->localScale(), (Vector3{1.4f, 1.4f, 1.4f}));
  Seconds(3.0);
  // Two frames plus 0.5 and 3.0 seconds is a little over 3.5, too early for the completion; the
  // next 0.7 brings it past 4.2, when it must have run.
  EXPECT_FALSE(*done) << "about four seconds in all";
  Seconds(0.7);
  EXPECT_TRUE(*done);
  const Vector3 slot = manager->GetWorldPosition(P::Middle);
  EXPECT_NEAR(anna->transform()->position().x, slot.x, 1e-4);
  // Only x is compared with the slot, because the height at the end comes from the character's
  // zoom preset.
  EXPECT_FLOAT_EQ(anna->transform()->position().y, ZoomSize::ZoomPositionY("Close"));
  EXPECT_EQ(anna->transform()->localScale(), ZoomSize::ZoomScale("Close"));
  // The entrance enlarged the background to 1.4, so this checks that it is put back as well.
  EXPECT_EQ(background->sprite()->transform()->localScale(), Vector3::one());
  EXPECT_EQ(background->GetLocalPosition(), Vector3::zero());
  EXPECT_TRUE(mainParallax->enabled());
  EXPECT_TRUE(stageParallax->enabled());
  EXPECT_FLOAT_EQ(RenderAlpha(), 1);
  EXPECT_EQ(anna->gameObject()->layer(), Framework::StageLayers::Character());
}

TEST_F(CharacterTest, Zoom) {
  struct Case {
    const char* name;
    const char* zoom;
    float time;
    bool alpha;
    bool background;
    const char* expected;
    bool changes;
  };
  // The expected column is the preset name GetZoom reports right after the call. The first three
  // rows end at "Normal" and ask for the background too, so they also show that a zoom without a
  // change leaves the background alone.
  const Case cases[] = {
      {"the current preset changes nothing, background included", "Normal", 0.5f, false, true, "Normal", false},
      {"an unknown preset at the default changes nothing", "Far", 0.5f, true, true, "Normal", false},
      {"an empty name is the default", "", 0, false, true, "Normal", false},
      {"time 0 scales at once", "Close", 0, false, false, "Close", true},
      {"a tween", "Close", 0.5f, false, false, "Close", true},
      {"through the render image", "Close", 0.5f, true, false, "Close", true},
      {"with the background", "Close", 0.5f, false, true, "Close", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own engine and stage, so a background scale or render opacity left by one
    // row cannot satisfy the next.
    NewEngine();
    BuildStage();
    manager->CreateCharacter("Anna");
    Enter("Anna");
    Seconds(1);
    Character* anna = Get("Anna");
    // Read after the enter has had a second to finish, so a later difference in height comes from
    // the zoom.
    const float y = anna->transform()->position().y;
    anna->SetZoom(c.zoom, c.time, c.alpha, c.background);
    EXPECT_EQ(anna->GetZoom(), c.expected);
    if (c.time == 0 && c.changes) {
      EXPECT_EQ(anna->transform()->localScale(), ZoomSize::ZoomScale("Close"));
      EXPECT_EQ(anna->transform()->position().y, y) << "the height follows at the next move";
    }
    // One second outlasts the longest tween in the table, 0.5 seconds.
    Seconds(1);
    EXPECT_EQ(anna->transform()->localScale(), ZoomSize::ZoomScale(c.expected));
    // Rows with time 0 are left out because they change the scale but keep the height until the
    // next move.
    if (c.changes && c.time > 0) EXPECT_FLOAT_EQ(anna->transform()->localPosition().y, ZoomSize::ZoomPositionY("Close"));
    if (!c.changes) EXPECT_EQ(anna->transform()->position().y, y);
    const Vector3 bg = background->sprite()->transform()->localScale();
    // The background scales only when it was asked for and the preset really changed: the last row
    // has both, the first three only the request.
    EXPECT_EQ(bg, c.background && c.changes ? ZoomSize::ZoomScaleBackground("Close") : Vector3::one());
    if (c.alpha && c.changes) EXPECT_FLOAT_EQ(RenderAlpha(), 1);
  }
}

TEST_F(CharacterTest, ADefinitionWithoutAModelEntersAndLeaves) {
  engine::test::LogCapture log;
  manager->CreateCharacter("Ghost");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Ghost\" has no model"));
  Character* ghost = Get("Ghost");
  auto in = Enter("Ghost");
  Seconds(1);
  EXPECT_TRUE(*in);
  EXPECT_TRUE(ghost->isVisible());
  EXPECT_EQ(ghost->GetExpression(), "Face-Normal");
  EXPECT_FALSE(ghost->GetAvatar());
  EXPECT_FALSE(ghost->GetAdornments());
  EXPECT_FALSE(ghost->isInForeground()) << "no model: the enter's foreground move is skipped, mark included";
  // No result is checked for these two calls; they must simply get through without a model, and
  // the first also with an empty callback.
  ghost->SetExpression("Face-Smile", Character::Callback());
  ghost->PlayAnimation("Wave");
  auto out = Leave("Ghost");
  Seconds(1);
  EXPECT_TRUE(*out);
  EXPECT_FALSE(ghost->gameObject()->activeSelf());
}

TEST_F(CharacterTest, LooksDepthsAndCompletions) {
  manager->CreateCharacter("Anna");
  Character* anna = Get("Anna");
  Frames(2);
  ASSERT_FALSE(anna->gameObject()->activeSelf());
  // Inactive: the depth is set at once.
  anna->MoveToForeground();
  EXPECT_FLOAT_EQ(ModelZ("Anna"), -0.1f);
  EXPECT_TRUE(anna->isInForeground());
  // From here the object is active, so the same kind of move takes time: the mark flips at the
  // call while the depth stays at -0.1 until the 0.3 seconds have passed.
  anna->gameObject()->SetActive(true);
  anna->MoveToBackground();
  EXPECT_FALSE(anna->isInForeground()) << "the mark at the call";
  EXPECT_FLOAT_EQ(ModelZ("Anna"), -0.1f);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(ModelZ("Anna"), 0.05f);
  // A second move to the background finds the character already there and must leave the depth at
  // 0.05.
  anna->MoveToBackground();
  EXPECT_FLOAT_EQ(ModelZ("Anna"), 0.05f);

  // Minor and main differ in "_Color2" alone, 0.8 against 1 in all four channels, while "_Color"
  // carries the location's light and must survive the change.
  anna->SetMinor();
  engine::MaterialPropertyBlock block;
  anna->characterAmbientReceiver()->renderer()->GetPropertyBlock(block);
  EXPECT_EQ(block.GetColor("_Color2"), (engine::Color{0.8f, 0.8f, 0.8f, 0.8f}));
  EXPECT_EQ(block.GetColor("_Color"), (engine::Color{0.2f, 0.4f, 0.6f, 1})) << "the location's light";
  anna->SetMain();
  anna->characterAmbientReceiver()->renderer()->GetPropertyBlock(block);
  EXPECT_EQ(block.GetColor("_Color2"), (engine::Color{1, 1, 1, 1}));

  // Both callbacks have run by the time the calls return, since no frame is stepped before the
  // count is read.
  int called = 0;
  anna->SetExpression("Face-Smile", [&] { ++called; });
  anna->SetAvatarAndAdornments("Coat", {"Hat", "Cane"}, [&] { ++called; });
  EXPECT_EQ(called, 2);
  EXPECT_EQ(anna->GetExpression(), "Face-Smile");
  EXPECT_EQ(*anna->GetAvatar(), "Coat");
  EXPECT_EQ(*anna->GetAdornments(), (std::vector<std::string>{"Hat", "Cane"}));
}

TEST_F(CharacterTest, ALeaveWhileInactiveStillCompletesAndDeactivates) {
  manager->CreateCharacter("Anna");
  Enter("Anna");
  Seconds(1);
  Character* anna = Get("Anna");
  bool done = false;
  // With the object inactive the move cannot wait for frames, so MoveTo has to place the character
  // and run the completion before it returns. The completion calls Hide on the same character, so
  // that must work from inside the move.
  anna->gameObject()->SetActive(false);
  anna->MoveTo(P::Offscreen, manager->GetWorldPosition(P::Offscreen), 0.5f, [&] {
    done = true;
    anna->Hide();
  }, false);
  EXPECT_TRUE(done);
  EXPECT_FALSE(anna->gameObject()->activeSelf());
  EXPECT_NEAR(anna->transform()->position().x, manager->GetWorldPosition(P::Offscreen).x, 1e-4);
}

TEST_F(CharacterTest, AnEnterOfDurationZeroIsOpaqueAtOnce) {
  manager->CreateCharacter("Anna");
  Character* anna = Get("Anna");
  bool done = false;
  // No frame is stepped after this call: a duration of 0 must finish the fade, run the completion
  // and switch the render camera off before it returns.
  anna->MoveTo(P::Middle, manager->GetWorldPosition(P::Middle), 0, [&] { done = true; }, true);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(RenderAlpha(), 1);
  EXPECT_FALSE(::RenderCharacter::GetRenderCharacter()->renderCamera()->enabled()) << "the render ended";
}

TEST_F(CharacterTest, WithoutTheRenderTemplateFadesEndAtOnce) {
  // The registration is static and not tied to this fixture's stage, so the last line puts the
  // real builder back for tests that run later. The checks in between are EXPECTs, which do not
  // return early on failure.
  Framework::BuiltinTemplates::Register("RenderCharacter", nullptr);
  manager->CreateCharacter("Anna");
  // Capturing starts after the character is created, so the error has to be logged by the enter or
  // what follows it.
  engine::test::LogCapture log;
  auto in = Enter("Anna");
  Frames(1);
  EXPECT_TRUE(*in);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"RenderCharacter\" is missing"));
  EXPECT_TRUE(Get("Anna")->isVisible());
  auto out = Leave("Anna");
  Frames(2);
  EXPECT_TRUE(*out);
  EXPECT_FALSE(Get("Anna")->gameObject()->activeSelf());
  Framework::BuiltinTemplates::Register("RenderCharacter", &Framework::BuildRenderCharacterTemplate);
}

// Names are built as clothing, underscore, base animation. In the first case "Coat_Wave" is
// already listed and is not added twice, so only "Dress_Wave" joins the end; in the second, a list
// that was never set is created, in the order of the base animations.
TEST(CharacterDataTest, GenerateAnimationKeepsWhatIsThereAndAppendsInOrder) {
  CharacterData data;
  data.clothes = {"Coat", "Dress"};
  data.baseAnimations = {"Wave"};
  data.animations = CharacterData::Names{"Jump", "Coat_Wave"};
  data.GenerateAnimation();
  EXPECT_EQ(*data.animations, (CharacterData::Names{"Jump", "Coat_Wave", "Dress_Wave"}));
  CharacterData empty;
  empty.clothes = {"Coat"};
  empty.baseAnimations = {"Wave", "Nod"};
  empty.GenerateAnimation();
  EXPECT_EQ(*empty.animations, (CharacterData::Names{"Coat_Wave", "Coat_Nod"}));
}

TEST(CharacterDataTest, TheOlderEditorNameIsReadIntoTheStandardName) {
  // The second argument becomes the data's name, independent of any field in the text.
  auto old = CharacterData::FromJson(engine::json::JsonValue::Parse(
      R"j({"firstName": "NAME_ANNA", "editorName": "Anna (old)", "isPlayer": true,
          "blendColor": {"r": 0.5, "g": 0.25, "b": 0, "a": 1}, "clothes": ["Coat"]})j"), "Anna");
  EXPECT_EQ(old->standardName, "Anna (old)");
  EXPECT_EQ(old->name(), "Anna");
  EXPECT_EQ(old->firstNameId(), "NAME_ANNA");
  EXPECT_TRUE(old->isPlayer());
  EXPECT_EQ(old->blendColor, (engine::Color{0.5f, 0.25f, 0, 1}));
  EXPECT_EQ(old->clothes, (CharacterData::Names{"Coat"}));
  // A list absent from the text stays unset, which is different from an empty list.
  EXPECT_FALSE(old->animations);
  // When both names are given, "standardName" wins over the older field.
  auto both = CharacterData::FromJson(
      engine::json::JsonValue::Parse(R"({"editorName": "old", "standardName": "new"})"), "B");
  EXPECT_EQ(both->standardName, "new");
  // A single text where a list belongs is refused and not taken as a list of one.
  EXPECT_THROW(CharacterData::FromJson(engine::json::JsonValue::Parse(R"({"clothes": "Coat"})"), "C"),
               std::runtime_error);
}

}  // namespace
