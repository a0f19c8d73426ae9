/*
 * Sets up a small screen on a virtual clock and offers helpers to build animated elements, record
 * their ends and advance time. Time moves by one fixed frame per tick, so runs repeat exactly.
 * Watch and the log listener write into the fixture's own lists, which the tests then compare with
 * what they expect.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/time/Time.h"
#include "engine/time/VirtualClock.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "ui_anim/coordinator/AnimationCoordinator.h"
#include "ui_anim/graphic/AnimationGraphic.h"
#include "ui_anim/input/InputManager.h"
#include "ui_anim/manager/AnimationManager.h"

namespace uianim_test {

using Framework::UI::Animation::AlphaTarget;
using Framework::UI::Animation::AnimationCoordinator;
using Framework::UI::Animation::AnimationCoordinatorData;
using Framework::UI::Animation::AnimationGraphic;
using Framework::UI::Animation::AnimationManager;
using Framework::UI::Animation::AnimationStep;
using Framework::UI::Animation::BaseAnimation;
using Framework::UI::Animation::Utils::InputManager;
using Framework::UI::Animation::Utils::TweenfType;
using Stack = BaseAnimation::AnimationStack;
using Type = AnimationStep::AnimationType;

// Frames of 1/8 s, exact in binary, so planned times land on frames.
constexpr double kFrame = 0.125;

// A step waits by default, so a plain list of steps plays one after another.
inline AnimationStep Step(Type type, float duration, bool wait = true, float delay = 0.0f) {
  AnimationStep s;
  s.type = type;
  s.duration = duration;
  s.wait = wait;
  s.delay = delay;
  return s;
}

// A screen with an event system and a canvas; elements are images with a
// group, so every kind of step has something to drive.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    // Added before the scene is built, so messages from the setup are kept too. Debug messages are
    // left out.
    listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view message, std::string_view) {
      if (level != engine::LogLevel::Debug) logs.emplace_back(message);
    });
    // Without an event system and its input module, IsInputEnabled would answer false in every
    // test.
    engine::UIFactory::CreateEventSystem();
    canvas = engine::UIFactory::CreateCanvas("Screen");
    engine.Tick();
  }
  // The listener writes to logs, so it has to go while that list still exists; the destructor body
  // runs before the members are destroyed.
  ~AnimationTest() override { engine::Log::RemoveListener(listener); }

  engine::Image* Element(const std::string& name, engine::Transform* parent = nullptr) {
    engine::Image* image = engine::UIFactory::CreateImage(name, parent ? parent : canvas->transform(), {50, 50});
    // Added before any reset, which looks for the group on the element itself.
    image->gameObject()->AddComponent<engine::CanvasGroup>();
    return image;
  }
  AnimationGraphic* Graphic(const std::string& name, std::vector<AnimationStep> show = {},
                            engine::Transform* parent = nullptr) {
    AnimationGraphic* g = Element(name, parent)->gameObject()->AddComponent<AnimationGraphic>();
    g->showStack = std::move(show);
    return g;
  }
  AnimationCoordinator* Coordinator(const std::string& name, std::vector<AnimationCoordinatorData> show = {}) {
    auto* rect = engine::UIFactory::CreateRect(name, canvas->transform());
    AnimationCoordinator* c = rect->gameObject()->AddComponent<AnimationCoordinator>();
    c->showStack = std::move(show);
    return c;
  }
  // Records each end of the animation's show, hide and click runs with the time it came.
  void Watch(BaseAnimation* a, const std::string& label) {
    // The handlers hold the fixture's address, and a second Watch on the same animation would
    // record each end twice.
    a->onShow.Add([this, label](BaseAnimation*) { ends.push_back({label + ".show", engine::Time::time()}); });
    a->onHide.Add([this, label](BaseAnimation*) { ends.push_back({label + ".hide", engine::Time::time()}); });
    a->onClick.Add([this, label](BaseAnimation*) { ends.push_back({label + ".click", engine::Time::time()}); });
  }
  std::vector<std::string> EndNames() const {
    std::vector<std::string> out;
    for (const auto& e : ends) out.push_back(e.name);
    return out;
  }
  double Now() const { return engine::Time::time(); }
  void StepSeconds(double seconds) {
    // Rounds to the nearest whole frame: 0.5 s gives 4 frames, while 0.3 s gives 2.4 and so 2.
    // Less than half a frame gives none.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine.Tick();
  }
  // Matches any part of a message, so a test need not know the whole text.
  bool Logged(const std::string& part) const {
    for (const auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  struct End {
    std::string name;
    double time;
  };

  // Declared before the other members, so it is made first and destroyed last. The lists are gone
  // by then, which is why the log listener is removed earlier.
  engine::Engine engine{std::make_unique<engine::VirtualClock>(kFrame)};
  engine::Canvas* canvas = nullptr;
  std::vector<End> ends;
  std::vector<std::string> logs;
  int listener = 0;
};

}  // namespace uianim_test
