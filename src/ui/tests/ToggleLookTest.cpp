/*
 * Checks two components that change a toggle's look: one swaps the sprite of its target image, the
 * other shows one of two objects. Both must apply the toggle's state when they come to life,
 * follow each later change, and stop once destroyed. The fixture builds a toggle with a known
 * sprite, and the tests set its starting state without notifying, so the first look cannot come
 * from a change event.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "ui/toolkit/ToggleSpriteSwap.h"
#include "ui/toolkit/ToggleSwitchObject.h"

namespace {

using Lanternfall::UI::ToggleSpriteSwap;
using Lanternfall::UI::ToggleSwitchObject;

// The texture's content is irrelevant: sprites are told apart by pointer or by name.
std::shared_ptr<engine::Sprite> MakeSprite(const char* name) {
  return engine::Sprite::Create(name, std::make_shared<engine::Texture>(4, 4));
}

class ToggleLookTest : public ::testing::Test {
 protected:
  // Both sprites are already made when this body runs, as member initializers come first. The cast
  // relies on the factory giving the toggle an Image as its target graphic.
  ToggleLookTest() {
    canvas = engine::UIFactory::CreateCanvas("Canvas");
    toggle = engine::UIFactory::CreateToggle("Music", canvas->transform(), "Music");
    background = dynamic_cast<engine::Image*>(toggle->targetGraphic());
    background->SetSprite(normal);
  }

  // A swap woken on the toggle's object with the selected sprite set.
  ToggleSpriteSwap* Swap(engine::Toggle* target = nullptr, engine::GameObject* on = nullptr) {
    // With no object given the swap sits on the toggle itself, and with no target given it has to
    // find the toggle on its own.
    engine::GameObject* object = on ? on : toggle->gameObject();
    // Switching the object off delays the component's wake until SetActive(true). Otherwise it
    // would wake inside AddComponent, before its sprite and toggle are set.
    object->SetActive(false);
    auto* swap = object->AddComponent<ToggleSpriteSwap>();
    swap->selectedSprite = selected;
    swap->targetToggle = target;
    object->SetActive(true);
    return swap;
  }

  // Declared first, so it exists before the sprites and the UI are made and is destroyed after the
  // sprites.
  engine::Engine engine;
  engine::Canvas* canvas = nullptr;
  engine::Toggle* toggle = nullptr;
  engine::Image* background = nullptr;
  std::shared_ptr<engine::Sprite> normal = MakeSprite("normal");
  std::shared_ptr<engine::Sprite> selected = MakeSprite("selected");
};

TEST_F(ToggleLookTest, TheSwapShowsTheSelectedSpriteWhileOnAndTheOwnOneWhenFlippedBack) {
  // Set before the swap exists and without an event, so the selected sprite can only come from the
  // wake.
  toggle->SetIsOnWithoutNotify(true);
  ToggleSpriteSwap* swap = Swap();
  EXPECT_EQ(swap->targetImage.Get(), background);
  EXPECT_EQ(background->activeSprite(), selected) << "the value at wake is applied";

  // The toggle starts on and each row reverses the one before it, so each SetIsOn is a real
  // change. Going round twice shows that swapping back does not lose the selected sprite.
  const struct {
    bool on;
    const char* shows;
  } flips[] = {{false, "normal"}, {true, "selected"}, {false, "normal"}, {true, "selected"}};
  for (const auto& f : flips) {
    SCOPED_TRACE(f.on);
    engine.Tick();  // drawn; the next change must mark it again
    background->GetMesh();
    toggle->SetIsOn(f.on);
    ASSERT_NE(background->activeSprite(), nullptr);
    EXPECT_EQ(background->activeSprite()->name(), f.shows);
    EXPECT_EQ(background->sprite(), normal) << "the own sprite is never replaced";
    EXPECT_TRUE(background->enabled());
    EXPECT_TRUE(background->verticesDirty()) << "redrawn";
  }
}

TEST_F(ToggleLookTest, TheSwapFindsItsToggleOrTheOneItIsGivenAndIgnoresAToggleWithoutAnImage) {
  // Given another object's toggle.
  engine::GameObject* elsewhere = engine::UIFactory::CreateRect("Elsewhere", canvas->transform())->gameObject();
  toggle->SetIsOnWithoutNotify(false);
  // The swap's own object has no toggle, so the image can only be reached through the target it
  // was given.
  ToggleSpriteSwap* swap = Swap(toggle, elsewhere);
  EXPECT_EQ(swap->targetImage.Get(), background);
  EXPECT_EQ(background->activeSprite(), normal);
  toggle->SetIsOn(true);
  EXPECT_EQ(background->activeSprite(), selected);

  // A toggle whose target graphic is a label: nothing to swap, nothing breaks.
  engine::Toggle* plain = engine::UIFactory::CreateToggle("Plain", canvas->transform(), "Plain");
  engine::Graphic* label = plain->GetComponentInChildren<engine::Label>();
  plain->SetTargetGraphic(label);
  ToggleSpriteSwap* none = Swap(nullptr, plain->gameObject());
  EXPECT_EQ(none->targetImage.Get(), nullptr);
  // Whatever state the toggle starts in, this pair contains at least one change, so a swap that
  // listened without an image would be exercised.
  plain->SetIsOn(false);
  plain->SetIsOn(true);

  // Destroyed, it stops listening.
  engine::Object::DestroyImmediate(swap);
  // Destroying the swap does not restore the look: the selected sprite stays although the toggle
  // is now off.
  toggle->SetIsOn(false);
  EXPECT_EQ(background->activeSprite(), selected);
}

TEST_F(ToggleLookTest, TheSwitchShowsOneObjectPerState) {
  engine::GameObject* off = engine::UIFactory::CreateRect("Off", toggle->transform())->gameObject();
  engine::GameObject* on = engine::UIFactory::CreateRect("On", toggle->transform())->gameObject();
  toggle->SetIsOnWithoutNotify(false);
  auto* sw = toggle->gameObject()->AddComponent<ToggleSwitchObject>();
  // The objects are assigned after adding the component to an active object, which works because
  // it applies the state at its start in the tick below.
  sw->toggleNormalImage = off;
  sw->toggleCheckedImage = on;
  engine.Tick();  // takes its toggle when it starts
  EXPECT_EQ(sw->toggle.Get(), toggle);
  const struct {
    bool isOn;
    bool offShown, onShown;
  } states[] = {{false, true, false}, {true, false, true}, {false, true, false}};
  for (size_t i = 0; i < std::size(states); ++i) {
    SCOPED_TRACE(i);
    // The first row changes nothing and so checks the look applied at the start; the later rows
    // check the reaction to events.
    if (i > 0) toggle->SetIsOn(states[i].isOn);
    EXPECT_EQ(off->activeSelf(), states[i].offShown);
    EXPECT_EQ(on->activeSelf(), states[i].onShown);
  }
  engine::Object::DestroyImmediate(sw);
  // The loop left the toggle off, so a listener still attached would hide the off object here.
  toggle->SetIsOn(true);
  EXPECT_TRUE(off->activeSelf()) << "a destroyed switch no longer listens";
}

}  // namespace
