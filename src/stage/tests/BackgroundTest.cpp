/*
 * Checks how Background shows a location's picture and objects, cross-fades to a new framing,
 * blurs and unblurs, and reports ambient light. The tests build a Background with MakeBackground,
 * fill the fixture's loader through LoadLocation, call the method under test and let simulated
 * time pass with Frames or Seconds. Effects that must be immediate are checked before any time
 * passes, so the place of each wait matters. The table tests call NewEngine for each row, so that
 * the rows do not share a stage.
 */
#include <gtest/gtest.h>

#include "anim_pack/controller/Creature2dController.h"
#include "engine/core/Layers.h"
#include "stage/services/StageLayers.h"
#include "stage/tests/StageTestSupport.h"

namespace {

using engine::LogLevel;
using engine::Vector3;
using Framework::Background;
using Framework::BackgroundObjectDrawer;

class BackgroundTest : public stage_test::StageFixture {};

// Tests the object itself and then recurses into its children, stopping at the first one on
// another layer.
bool AllOnLayer(engine::Transform* t, int layer) {
  if (t->gameObject()->layer() != layer) return false;
  for (engine::Transform* child : t->children()) {
    if (!AllOnLayer(child, layer)) return false;
  }
  return true;
}

TEST_F(BackgroundTest, ShowTintsThePictureAndAnnouncesTheLocation) {
  Background* background = MakeBackground();
  // The child is switched off before Show, so the layer check below also covers a part of the tree
  // that is not active.
  engine::GameObject* hidden = engine::GameObject::Create("HiddenChild");
  hidden->transform()->SetParent(background->transform(), false);
  hidden->SetActive(false);
  LoadLocation({1, 0.5f, 0.25f, 1});
  int shown = 0;
  auto token = Background::OnBackgroundShow.Add([&] { ++shown; });

  background->Show();

  EXPECT_EQ(sprite->sprite(), loader->sprite);
  EXPECT_EQ(sprite->color(), (engine::Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(AllOnLayer(background->transform(), Framework::StageLayers::Background()))
      << "the whole tree, inactive parts included";
  EXPECT_EQ(engine::Layers::LayerToName(Framework::StageLayers::Background()), "Background");
  // The event is static and the handler captures a local by reference, so it has to be removed
  // before the test returns.
  Background::OnBackgroundShow.Remove(token);
}

TEST_F(BackgroundTest, ShowWithoutALocationLogsAndKeepsThePicture) {
  Background* background = MakeBackground();
  LoadLocation();
  background->Show();
  auto before = sprite->sprite();
  loader->data.reset();
  // A different sprite makes the comparison meaningful: if Show took the picture without checking
  // the data, the sprite would no longer equal the one saved before.
  loader->sprite = stage_test::PlainSprite("other");
  engine::test::LogCapture log;
  int shown = 0;
  auto token = Background::OnBackgroundShow.Add([&] { ++shown; });

  background->Show();

  EXPECT_TRUE(log.Contains(LogLevel::Error, "no location is loaded"));
  EXPECT_EQ(sprite->sprite(), before);
  EXPECT_EQ(shown, 0);
  Background::OnBackgroundShow.Remove(token);
  // Without a loader at all, the same.
  Framework::StageAssets::Current().location.reset();
  background->Show();
  EXPECT_EQ(sprite->sprite(), before);
}

TEST_F(BackgroundTest, BackgroundObjects) {
  struct Case {
    const char* name;
    std::vector<bool> present;  // a template per index, or a missing one
    size_t positions;           // entries of bgosPos and bgosRot
    bool enabled;
    size_t drawn;
    bool warning;
  };
  // In the second row template 1 is missing, so two objects are drawn, and template 2 still takes
  // entry 2 of the positions, {2, 1, 0}. Entries therefore go by template index and not by the
  // number drawn so far. In the third row only template 0 has an entry; templates 1 and 2 stay at
  // x 101 and 102.
  const Case cases[] = {
      {"all placed", {true, true}, 2, true, 2, false},
      {"missing template skipped", {true, false, true}, 3, true, 2, true},
      {"fewer positions than objects", {true, true, true}, 1, true, 3, false},
      {"switched off keeps the previous objects", {true, true}, 2, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    Background* background = MakeBackground();
    LoadLocation();
    // The previous location: one object with an animated model.
    engine::GameObject* old = engine::GameObject::CreateTemplate("Old");
    old->AddComponent<Creature2dController>();
    loader->objects = {old};
    background->Show();
    ASSERT_EQ(background->objectDrawer()->drawn().size(), 1u);
    ASSERT_NE(background->objectDrawer()->controller(), nullptr);

    // Works on a copy of the loaded data, so the new location differs from the previous one just
    // in the positions and rotations added below.
    auto data = std::make_shared<Framework::BackgroundData>(*loader->data);
    loader->objects.clear();
    for (size_t i = 0; i < c.present.size(); ++i) {
      if (!c.present[i]) {
        loader->objects.emplace_back();
        continue;
      }
      engine::GameObject* t = engine::GameObject::CreateTemplate("Bgo" + std::to_string(i));
      // Starting at 100 keeps the templates' own places apart from the entries of bgosPos, whose x
      // values are 0, 1 and 2.
      t->transform()->SetLocalPosition({100.0f + i, 0, 0});
      loader->objects.emplace_back(t);
    }
    for (size_t i = 0; i < c.positions; ++i) {
      data->bgosPos.push_back({static_cast<float>(i), 1, 0});
      data->bgosRot.push_back({0, 0, 90});
    }
    loader->data = data;
    // The switch is set after the first Show, because the last row needs the old object to have
    // been drawn before drawing is turned off.
    BackgroundObjectDrawer::s_EnableBGO = c.enabled;
    engine::test::LogCapture log;

    background->Show();

    const auto& drawn = background->objectDrawer()->drawn();
    ASSERT_EQ(drawn.size(), c.drawn);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "The current Background has unreferenced bgos."), c.warning);
    // None of the new templates carries a Creature2dController, so null shows that the previous
    // one was dropped. This holds for the switched-off row too, although its old object stays in
    // the drawn list.
    EXPECT_EQ(background->objectDrawer()->controller(), nullptr) << "the old model is forgotten";
    if (!c.enabled) {
      EXPECT_EQ(drawn[0]->gameObject()->name(), "Old(Clone)") << "nothing new drawn";
      continue;
    }
    // i runs over the templates and k over the drawn objects. With {true, false, true}, k is 0 for
    // template 0 and 1 for template 2.
    size_t k = 0;
    for (size_t i = 0; i < c.present.size(); ++i) {
      if (!c.present[i]) continue;
      engine::Transform* t = drawn[k++].Get();
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->parent(), sprite->transform());
      if (i < c.positions) {
        EXPECT_EQ(t->localPosition(), (Vector3{static_cast<float>(i), 1, 0}));
        EXPECT_NEAR(t->eulerAngles().z, 90, 1e-3);
      } else {
        EXPECT_EQ(t->position(), (Vector3{100.0f + i, 0, 0})) << "where its template put it";
      }
    }
  }
}

TEST_F(BackgroundTest, UnloadAndExpressions) {
  Background* background = MakeBackground();
  LoadLocation();
  engine::GameObject* plain = engine::GameObject::CreateTemplate("Plain");
  engine::GameObject* animated = engine::GameObject::CreateTemplate("Animated");
  engine::GameObject* inner = engine::GameObject::CreateTemplate("Model");
  inner->transform()->SetParent(animated->transform(), false);
  // The model is inactive and one level below the template, so a search limited to active objects
  // or to the root would miss its controller.
  inner->SetActive(false);
  inner->AddComponent<Creature2dController>();
  loader->objects = {plain, animated};
  background->Show();
  Creature2dController* controller = background->objectDrawer()->controller();
  ASSERT_NE(controller, nullptr) << "found among inactive descendants";
  EXPECT_TRUE(background->UpdateExpression({"Face-Smile", "Face-Wink"}));

  // The handle outlives the drawn list, which UnloadBgos empties, and turns false once its object
  // is destroyed. That lets the test tell deactivation in the call from destruction a frame later.
  engine::Handle<engine::Transform> first = background->objectDrawer()->drawn()[0];
  background->UnloadBgos();
  EXPECT_TRUE(background->objectDrawer()->drawn().empty());
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "deactivated at once";
  Frames(1);
  EXPECT_FALSE(first) << "destroyed at the end of the frame";

  loader->objects = {plain};
  background->Show();
  EXPECT_FALSE(background->UpdateExpression({"Face-Smile"})) << "no animated object";
}

TEST_F(BackgroundTest, FadeCopyAndMove) {
  Background* background = MakeBackground();
  LoadLocation();
  background->Show();
  engine::SpriteRenderer* copy = background->fadeSprite();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameObject()->name(), "FadeImage");
  EXPECT_EQ(copy->transform()->parent(), sprite->transform()->parent());
  EXPECT_FALSE(copy->gameObject()->activeSelf());

  // The current framing: nothing happens.
  background->SetFade(Vector3::one(), Vector3::zero(), 0.3f);
  EXPECT_FALSE(copy->gameObject()->activeSelf());

  background->SetFade({1.4f, 1.4f, 1.4f}, {0, 2, 0}, 0.3f);
  EXPECT_TRUE(copy->gameObject()->activeSelf());
  EXPECT_EQ(copy->sprite(), sprite->sprite());
  EXPECT_FLOAT_EQ(background->GetFadeAlpha(), 0);
  // Half of the 0.3 s fade gives an alpha near 0.5. The later wait brings the total to 0.35 s,
  // past the end, where the main picture takes the new scale and position and the copy is hidden.
  Seconds(0.15);
  EXPECT_NEAR(background->GetFadeAlpha(), 0.5f, 0.03f);
  EXPECT_EQ(sprite->transform()->localScale(), Vector3::one()) << "the main picture waits for the end";
  Seconds(0.2);
  EXPECT_FALSE(copy->gameObject()->activeSelf());
  EXPECT_EQ(sprite->transform()->localScale(), (Vector3{1.4f, 1.4f, 1.4f}));
  EXPECT_EQ(background->GetLocalPosition(), (Vector3{0, 2, 0}));

  // The move starts from the y of 2 left by the fade, so half of its one second brings y to about
  // 1. The second wait ends at 1.05 s, just past the arrival.
  background->StartRoutine(background->MoveTo(Vector3::zero(), 1.0f));
  Seconds(0.5);
  EXPECT_NEAR(background->GetLocalPosition().y, 1.0f, 0.05f);
  Seconds(0.55);
  EXPECT_EQ(background->GetLocalPosition(), Vector3::zero());

  background->ResetFade();
  EXPECT_EQ(sprite->transform()->localScale(), Vector3::one());
}

TEST_F(BackgroundTest, ASecondFadeRestartsTheCopyAndTheFirstEndApplies) {
  Background* background = MakeBackground();
  background->SetFade({2, 2, 2}, {0, 1, 0}, 0.5f);
  Seconds(0.25);
  // The first fade ends 0.25 s after this call and the second would end after 0.5 s. The check at
  // 0.3 s lies between them, so the scale of 3 and the hidden copy come from the first fade's end.
  background->SetFade({3, 3, 3}, {0, 3, 0}, 0.5f);
  EXPECT_FLOAT_EQ(background->GetFadeAlpha(), 0) << "the copy starts over";
  Seconds(0.3);
  EXPECT_EQ(sprite->transform()->localScale(), (Vector3{3, 3, 3})) << "the first end takes the new framing";
  EXPECT_FALSE(background->fadeSprite()->gameObject()->activeSelf());
}

// The blur size after the calls and `seconds` of frames, with a blur size of 3.
TEST_F(BackgroundTest, BlurStateMachine) {
  // The default values let a Wait step give just its seconds, since the flag is not read for it.
  struct Step {
    enum { Blur, Unblur, Wait } kind;
    float value = 0;  // duration, or seconds to wait
    bool interrupted = false;
  };
  struct Case {
    const char* name;
    bool transitions;
    std::vector<Step> steps;
    float size;
    bool enabled;
    bool marked;
  };
  using S = Step;
  // The first row stops halfway through a 0.5 s ramp to 3, hence 1.5. In the row about the mark,
  // the second Blur comes 0.25 s into the unblur and is ignored; 0.4 s later the unblur is over
  // and the size is 0. The two rows with a duration of 0 show that the flag, not the method
  // called, then decides the end state. The repeated blur lasts 2 s, so a restart would leave the
  // size far below 3 after 0.1 s.
  const Case cases[] = {
      {"blur over half a second", true, {{S::Blur, 0.5f, true}, {S::Wait, 0.25f}}, 1.5f, true, true},
      {"blur ends at the full size", true, {{S::Blur, 0.5f, true}, {S::Wait, 0.6f}}, 3, true, true},
      {"unblur ends clear and off", true,
       {{S::Blur, 0.5f, true}, {S::Wait, 0.6f}, {S::Unblur, 0.5f, false}, {S::Wait, 0.6f}}, 0, false, false},
      {"the mark holds during an unblur, so a blur then does nothing", true,
       {{S::Blur, 0.5f, true}, {S::Wait, 0.6f}, {S::Unblur, 0.5f, false}, {S::Wait, 0.25f},
        {S::Blur, 0.5f, true}, {S::Wait, 0.4f}},
       0, false, false},
      {"transitions off blur at once", false, {{S::Blur, 0.5f, true}}, 3, true, true},
      {"transitions off clear at once", false, {{S::Blur, 0.5f, true}, {S::Unblur, 0.5f, false}}, 0, false, false},
      {"Blur(0, false) clears a blurred background", true,
       {{S::Blur, 0, true}, {S::Blur, 0, false}}, 0, false, false},
      {"Unblur(0, true) blurs a clear background", true, {{S::Unblur, 0, true}}, 3, true, true},
      {"a second blur does nothing", true,
       {{S::Blur, 0.5f, true}, {S::Wait, 0.6f}, {S::Blur, 2.0f, true}, {S::Wait, 0.1f}}, 3, true, true},
      {"unblur of a clear background does nothing", true, {{S::Unblur, 0.5f, false}}, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    Background::s_EnableBlurTransitions = c.transitions;
    Background* background = MakeBackground();
    for (const Step& s : c.steps) {
      if (s.kind == S::Blur) background->Blur(s.value, s.interrupted);
      if (s.kind == S::Unblur) background->Unblur(s.value, s.interrupted);
      if (s.kind == S::Wait) Seconds(s.value);
    }
    // A ramp of 3 over 0.5 s changes by 0.1 a frame at 60 frames a second, so this tolerance still
    // notices a result that is one frame off.
    EXPECT_NEAR(blur->blurSize(), c.size, 0.06f);
    EXPECT_EQ(blur->enabled(), c.enabled);
    EXPECT_EQ(background->isBlurred(), c.marked);
  }
}

TEST_F(BackgroundTest, TheFirstBlurSizeIsSetInTheFrameOfTheCall) {
  Background* background = MakeBackground();
  // The leftover size must not show for a frame when the blur is switched on. No frame passes
  // before the checks, so the 0 has to be set within the call.
  blur->set_blurSize(2);
  background->Blur(0.5f, true);
  EXPECT_EQ(blur->blurSize(), 0);
  EXPECT_TRUE(blur->enabled());
}

TEST_F(BackgroundTest, TheBlurRuleWithoutCharacters) {
  Background* background = MakeBackground();
  // With nobody on screen, false leaves the background clear and true starts the blur, so the
  // order of the two calls matters for the first check.
  background->UpdateBlurStatus(false);
  EXPECT_FALSE(background->isBlurred()) << "no character is leaving";
  background->UpdateBlurStatus(true);
  EXPECT_TRUE(background->isBlurred()) << "the first character enters";
  Seconds(0.6);
  EXPECT_NEAR(blur->blurSize(), 3, 1e-4);
}

TEST_F(BackgroundTest, AmbientData) {
  engine::Color light;
  // Starting from 5 proves that a failed call writes its outputs as well: white light and a
  // brightness of 0.
  float brightness = 5;
  EXPECT_FALSE(Background::GetAmbientData(light, brightness));
  EXPECT_EQ(light, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(brightness, 0);
  LoadLocation({1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 1}, 0.7f);
  EXPECT_TRUE(Background::GetAmbientData(light, brightness));
  EXPECT_EQ(light, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_FLOAT_EQ(brightness, 0.7f);
}

TEST_F(BackgroundTest, InstanceIsFoundAndForgotten) {
  EXPECT_EQ(Background::instance(), nullptr);
  Background* background = MakeBackground();
  EXPECT_EQ(Background::instance(), background);
  engine::Object::Destroy(background->gameObject());
  // Destruction takes effect at the end of the frame, so the instance is checked after one has
  // passed.
  Frames(1);
  EXPECT_EQ(Background::instance(), nullptr);
}

}  // namespace
