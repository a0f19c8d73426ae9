/*
 * Loads and unloads small registered scenes and checks which scenes, objects and routines remain.
 * Builders are registered by name first; a load or unload is then only requested, and the next
 * Tick carries it out at the end of its frame, so checks come after a tick. Probes write their
 * hooks to the shared HookLog, which gives the order of waking and destruction. Registrations and
 * that log are not tied to one Engine, so tests register again and clear the log before they
 * compare it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "TestSupport.h"

namespace engine {
namespace {

using test::HookLog;
using test::Probe;

void RegisterScenes() {
  for (const char* name : {"Title", "Loading", "Game"}) {
    // The builder runs later, inside a tick, so it captures name by value; the pointer stays good
    // because it refers to a string literal. The child is created as a root and then moved under
    // its parent, which leaves one root object per scene.
    SceneManager::Register(name, [name](Scene& scene) {
      EXPECT_EQ(scene.name(), name);
      GameObject* root = GameObject::Create(std::string(name) + "Root");
      root->AddComponent<Probe>();
      GameObject* child = GameObject::Create(std::string(name) + "Child");
      child->AddComponent<Probe>();
      child->transform()->SetParent(root->transform());
    });
  }
}

std::vector<std::string> LoadedNames() {
  std::vector<std::string> names;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i)->name());
  return names;
}

TEST(SceneTest, SingleAndAdditiveLoadsAndUnloads) {
  RegisterScenes();
  Engine engine;
  // The log is static and may still hold hooks of earlier tests.
  HookLog().clear();
  auto title = SceneManager::LoadSceneAsync("Title");
  EXPECT_FALSE(title->isDone()) << "a load takes effect at the end of the frame";
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Untitled"}));
  // The load happens at the end of this frame, after its updates, so the new probes log Awake and
  // OnEnable but no Start yet.
  engine.Tick();
  EXPECT_TRUE(title->isDone());
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Title"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Title");
  // The builder's objects awake once the whole scene exists.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"TitleRoot.Awake", "TitleRoot.OnEnable",
                                                 "TitleChild.Awake", "TitleChild.OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().size(), 1u);

  SceneManager::LoadScene("Loading");
  engine.Tick();
  SceneManager::LoadScene("Game", LoadSceneMode::Additive);
  engine.Tick();
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Loading", "Game"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Loading") << "additive keeps the active scene";
  GameObject* made = GameObject::Create("Made");
  EXPECT_EQ(made->scene()->name(), "Loading");

  // Unloads the active scene, so the one that remains, Game, has to take over as active.
  auto unload = SceneManager::UnloadSceneAsync("Loading");
  engine.Tick();
  EXPECT_TRUE(unload->error().empty());
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Game"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
  EXPECT_EQ(Object::FindObjectOfType<Probe>()->name(), "GameRoot");
}

TEST(SceneTest, RefusedRequestsChangeNothing) {
  RegisterScenes();
  Engine engine;
  test::LogCapture log;
  SceneManager::LoadScene("Title");
  engine.Tick();
  struct Case {
    const char* name;
    std::function<std::shared_ptr<AsyncOperation>()> request;
    const char* error;
  } cases[] = {
      {"unregistered", [] { return SceneManager::LoadSceneAsync("Nowhere"); }, "not registered"},
      {"not loaded", [] { return SceneManager::UnloadSceneAsync("Game"); }, "is not loaded"},
      {"last loaded scene", [] { return SceneManager::UnloadSceneAsync("Title"); }, "last loaded"},
  };
  // The log gathers over the whole loop, so a case is recognised by its own error text. Title must
  // stay the only loaded scene, or the last case would not be refused.
  for (const auto& c : cases) {
    auto op = c.request();
    engine.Tick();
    EXPECT_TRUE(op->isDone()) << c.name;
    EXPECT_NE(op->error().find(c.error), std::string::npos) << c.name << ": " << op->error();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Title"})) << c.name;
    EXPECT_NE(Object::FindObjectOfType<Probe>(), nullptr) << c.name;
  }
}

struct Host : Component {};

// Kept across loads; a later one destroys its own object when it awakes.
struct Solo : Component {
  // Static, so it outlives a scene and an engine; the test resets it at the end.
  static inline Handle<Solo> instance;
  void Awake() override {
    // On the first load instance is empty and this object takes the place. On the second it holds
    // the first object, so the newcomer destroys itself and must return at once: going on would
    // store the destroyed one as instance.
    if (instance && instance.Get() != this) {
      DestroyImmediate(gameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(this);
  }
};

TEST(SceneTest, LaterDuplicateDestroysItselfWhileTheSceneAwakes) {
  SceneManager::Register("WithSolo", [](Scene&) {
    // Solo is built ahead of After, so the duplicate vanishes while After is still waiting to
    // awake.
    GameObject::Create("Solo")->AddComponent<Solo>();
    GameObject::Create("After")->AddComponent<Probe>();
  });
  Engine engine;
  SceneManager::LoadScene("WithSolo");
  engine.Tick();
  Solo* first = Solo::instance.Get();
  ASSERT_NE(first, nullptr);
  HookLog().clear();
  // The tick first runs the old scene's frame, which gives After its Start, Update and LateUpdate.
  // The load at the end then disables and destroys the old After before the new one awakes.
  SceneManager::LoadScene("WithSolo");
  engine.Tick();
  EXPECT_EQ(Object::FindObjectsOfType<Solo>(), (std::vector<Solo*>{first}));
  EXPECT_EQ(first->gameObject()->scene()->name(), "DontDestroyOnLoad");
  // The objects built after the duplicate still awake.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"After.Start", "After.Update", "After.LateUpdate",
                                                 "After.OnDisable", "After.OnDestroy", "After.Awake",
                                                 "After.OnEnable"}));
  Solo::instance.Reset();
}

TEST(SceneTest, RoutinesAwaitLoadsAndDieWithTheirScene) {
  RegisterScenes();
  Engine engine;
  SceneManager::LoadScene("Title");
  engine.Tick();
  std::vector<std::string> log;
  auto load = [&](const char* who) -> Routine {
    co_await SceneManager::LoadSceneAsync("Game");
    log.push_back(std::string(who) + " sees " + SceneManager::GetActiveScene()->name() + " at " +
                  std::to_string(Time::frameCount()));
  };
  Host* inTitle = GameObject::Create("InTitle")->AddComponent<Host>();
  GameObject* kept = GameObject::Create("Kept");
  Object::DontDestroyOnLoad(kept);
  // Title came in during frame 1, so both requests are carried out at the end of frame 2. The kept
  // routine resumes in frame 3, while the other one ended together with its object in Title.
  kept->AddComponent<Host>()->StartRoutine(load("kept"));
  RoutineHandle doomed = inTitle->StartRoutine(load("title object"));
  engine.Tick();
  engine.Tick();
  EXPECT_FALSE(doomed.IsRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"kept sees Game at 3"}));
}

}  // namespace
}  // namespace engine
