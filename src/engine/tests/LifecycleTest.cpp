/*
 * Checks when the engine calls component hooks by comparing a shared log of calls with the
 * expected list. Probes and small test components write to HookLog, which outlives an Engine, so a
 * test that reads it clears it first. Frame leaves a "--" ahead of a frame's hooks, which
 * separates calls made at once, such as Awake on creation, from those made by the frame. An Engine
 * is made before the objects and stays the sole one alive. The later tests cover changes made in
 * the middle of a pass, handles to destroyed objects and a hook that throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "TestSupport.h"

namespace engine {
namespace {

using test::Frame;
using test::HookLog;
using test::Probe;

// The active state is set before the probe is added. With active true, Awake and OnEnable are
// logged inside this call; with false, the probe joins an inactive object and logs nothing until
// the object is activated.
GameObject* WithProbe(const char* name, bool active = true) {
  GameObject* object = GameObject::Create(name);
  object->SetActive(active);
  object->AddComponent<Probe>();
  return object;
}

// Adds a probe named after its object during its own first Update.
class Spawner : public Component {
 protected:
  // done_ is set before the object is made, so later frames add no second "Spawned" and the log
  // shows one object's start alone.
  void Update() override {
    if (done_) return;
    done_ = true;
    WithProbe("Spawned");
  }

 private:
  bool done_ = false;
};

// One row of the hook order table: steps runs against a fresh engine, and expected is the whole
// log at the moment steps returns, including the "--" of each frame.
struct HookCase {
  const char* name;
  std::function<void(Engine&)> steps;
  std::vector<std::string> expected;
};

TEST(LifecycleTest, HookOrder) {
  // Registering needs no engine here: both scenes are known before the first case makes one, and
  // their probes are created when a case loads the scene by name.
  SceneManager::Register("One", [](Scene&) { WithProbe("S"); });
  SceneManager::Register("Two", [](Scene&) { WithProbe("T"); });
  const HookCase cases[] = {
      {"created active",
       [](Engine& e) {
         WithProbe("A");
         Frame(e);
         Frame(e);
       },
       {"A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "A.LateUpdate", "--", "A.Update",
        "A.LateUpdate"}},
      {"created inactive, then activated",
       [](Engine& e) {
         GameObject* a = WithProbe("A", false);
         Frame(e);
         a->SetActive(true);
         Frame(e);
       },
       {"--", "A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "A.LateUpdate"}},
      {"deactivated and activated again",
       [](Engine& e) {
         GameObject* a = WithProbe("A");
         Frame(e);
         // OnDisable is logged before the next "--", so it runs inside SetActive. Activating again
         // gives OnEnable alone: Awake and Start are not repeated.
         a->SetActive(false);
         Frame(e);
         a->SetActive(true);
         Frame(e);
       },
       {"A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "--",
        "A.OnEnable", "--", "A.Update", "A.LateUpdate"}},
      {"a parent activates its children after itself",
       [](Engine&) {
         GameObject* p = WithProbe("P", false);
         // C is made active at the root, so it awakes and is enabled before P. Moving it under the
         // inactive P disables it, and when P is activated C gets just OnEnable, after P's own
         // hooks.
         GameObject* c = WithProbe("C");
         c->transform()->SetParent(p->transform());
         p->SetActive(true);
         p->SetActive(false);
       },
       {"C.Awake", "C.OnEnable", "C.OnDisable", "P.Awake", "P.OnEnable", "C.OnEnable", "P.OnDisable",
        "C.OnDisable"}},
      {"disabled component awakes but is not enabled",
       [](Engine& e) {
         GameObject* a = GameObject::Create("A");
         a->SetActive(false);
         // The probe is disabled while its object is still inactive, before Awake could run.
         // Activation then logs Awake without OnEnable, and Start waits for the first frame after
         // the component is enabled.
         a->AddComponent<Probe>()->SetEnabled(false);
         a->SetActive(true);
         Frame(e);
         a->GetComponent<Probe>()->SetEnabled(true);
         Frame(e);
       },
       {"A.Awake", "--", "A.OnEnable", "--", "A.Start", "A.Update", "A.LateUpdate"}},
      {"destroyed at the end of the frame",
       [](Engine& e) {
         GameObject* a = WithProbe("A");
         Frame(e);
         Object::Destroy(a);
         // This mark directly follows the first frame's hooks, which shows that Destroy ran none
         // itself. The object still gets one more Update and LateUpdate before OnDisable and
         // OnDestroy end that frame.
         HookLog().push_back("Destroy asked");
         Frame(e);
         Frame(e);
       },
       {"A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "A.LateUpdate", "Destroy asked", "--",
        "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy", "--"}},
      {"destroyed at once",
       [](Engine& e) {
         GameObject* a = WithProbe("A");
         Frame(e);
         Object::DestroyImmediate(a);
         // Here the mark comes after OnDisable and OnDestroy, so both have run by the time
         // DestroyImmediate returns.
         HookLog().push_back("returned");
         Frame(e);
       },
       {"A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable",
        "A.OnDestroy", "returned", "--"}},
      {"destroying a parent takes its children",
       [](Engine&) {
         GameObject* p = WithProbe("P");
         WithProbe("C")->transform()->SetParent(p->transform());
         // The tree is taken down in two rounds, each parent first: OnDisable for P and C, then
         // OnDestroy for P and C.
         Object::DestroyImmediate(p);
       },
       {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.OnDisable", "C.OnDisable",
        "P.OnDestroy", "C.OnDestroy"}},
      {"never active: no hooks at all",
       [](Engine& e) {
         // A probe that never had Awake gets no OnDestroy either, so the "--" of the frame is the
         // entire log.
         Object::DestroyImmediate(WithProbe("A", false));
         Frame(e);
       },
       {"--"}},
      {"destroying only the component",
       [](Engine& e) {
         GameObject* a = WithProbe("A");
         Object::Destroy(a->GetComponent<Probe>());
         Frame(e);
         // The object itself outlives its component, which is why a can still be asked after the
         // frame.
         EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
       },
       {"A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable",
        "A.OnDestroy"}},
      {"added during Update: starts in the next frame",
       [](Engine& e) {
         // Spawned awakes in the middle of the first frame's update pass but gets neither Start
         // nor LateUpdate in it; those come after the second "--".
         GameObject::Create("Spawner")->AddComponent<Spawner>();
         Frame(e);
         Frame(e);
       },
       {"--", "Spawned.Awake", "Spawned.OnEnable", "--", "Spawned.Start", "Spawned.Update",
        "Spawned.LateUpdate"}},
      {"kept across a single-mode scene load",
       [](Engine& e) {
         SceneManager::LoadScene("One");
         Frame(e);
         Object::DontDestroyOnLoad(WithProbe("K"));
         Frame(e);
         HookLog().clear();
         // The swap happens at the end of the next frame: S and K still get Update and LateUpdate,
         // then S is destroyed and T awakes. K was made before T, so it comes first in the passes
         // afterwards.
         SceneManager::LoadScene("Two");
         Frame(e);
         Frame(e);
       },
       {"--", "S.Update", "K.Update", "S.LateUpdate", "K.LateUpdate", "S.OnDisable", "S.OnDestroy",
        "T.Awake", "T.OnEnable", "--", "T.Start", "K.Update", "T.Update", "K.LateUpdate",
        "T.LateUpdate"}},
      {"quit",
       [](Engine& e) {
         WithProbe("A");
         Frame(e);
         HookLog().clear();
         // Quit runs the quit, disable and destroy hooks before it returns, so the frame after it
         // adds only its "--".
         e.Quit();
         Frame(e);
       },
       {"A.OnApplicationQuit", "A.OnDisable", "A.OnDestroy", "--"}},
  };
  for (const auto& c : cases) {
    HookLog().clear();
    {
      // The engine lives in an inner scope and the log is compared inside it, because ending the
      // engine destroys the objects still left and would log further hooks. The scope also ends
      // this engine before the next case makes its own.
      Engine engine;
      c.steps(engine);
      EXPECT_EQ(HookLog(), c.expected) << c.name;
    }
  }
}

// Components whose class has only one of the frame hooks, or none; the engine
// leaves each out of the pass its class keeps empty, which must change no call.
class UpdateOnly : public Component {
 protected:
  void Update() override { HookLog().push_back(name() + ".Update"); }
};
class LateOnly : public Component {
 protected:
  void LateUpdate() override { HookLog().push_back(name() + ".LateUpdate"); }
};
class LateOnlyChild : public LateOnly {
 protected:
  // Logs twice for each call, its own entry and then that of the base, so the expected lists show
  // both that the override was chosen and that it was called once.
  void LateUpdate() override {
    HookLog().push_back(name() + ".ChildLateUpdate");
    LateOnly::LateUpdate();
  }
};
class NoHooks : public Component {};

TEST(LifecycleTest, EachFramePassCallsExactlyTheHooksThatExist) {
  Engine engine;
  GameObject* u = GameObject::Create("U");
  auto* updateOnly = u->AddComponent<UpdateOnly>();
  GameObject::Create("N")->AddComponent<NoHooks>();
  GameObject* l = GameObject::Create("L");
  l->AddComponent<LateOnly>();
  WithProbe("P");
  GameObject* c = GameObject::Create("C");
  c->AddComponent<LateOnlyChild>();
  // Drops P's Awake and OnEnable, which were logged on creation. Within each pass the steady order
  // is that of creation: U and P for Update, then L, P and C for LateUpdate.
  HookLog().clear();
  const std::vector<std::string> steady = {"U.Update", "P.Update", "L.LateUpdate", "P.LateUpdate",
                                           "C.ChildLateUpdate", "C.LateUpdate"};
  // P.Start stands ahead of U.Update although U is older: starting comes before the first Update
  // of the frame, and happens once.
  std::vector<std::string> expected = {"--", "P.Start"};
  expected.insert(expected.end(), steady.begin(), steady.end());
  expected.push_back("--");
  expected.insert(expected.end(), steady.begin(), steady.end());
  Frame(engine);
  Frame(engine);
  EXPECT_EQ(HookLog(), expected) << "the first frames";

  HookLog().clear();
  updateOnly->SetEnabled(false);
  Frame(engine);
  updateOnly->SetEnabled(true);
  // The destroy waits for the end of the frame, so L.LateUpdate is still expected in the next
  // frame and is gone from the one after. U, enabled again, has its old place in front of P.
  Object::Destroy(l);
  Frame(engine);
  Frame(engine);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{
                           "--", "P.Update", "L.LateUpdate", "P.LateUpdate", "C.ChildLateUpdate", "C.LateUpdate",
                           "--", "U.Update", "P.Update", "L.LateUpdate", "P.LateUpdate", "C.ChildLateUpdate",
                           "C.LateUpdate",
                           "--", "U.Update", "P.Update", "P.LateUpdate", "C.ChildLateUpdate", "C.LateUpdate"}))
      << "disabled, enabled again, one destroyed";

  WithProbe("Q");
  HookLog().clear();
  Frame(engine);
  Frame(engine);
  const std::vector<std::string> withQ = {"U.Update", "P.Update", "Q.Update", "P.LateUpdate",
                                          "C.ChildLateUpdate", "C.LateUpdate", "Q.LateUpdate"};
  expected = {"--", "Q.Start"};
  expected.insert(expected.end(), withQ.begin(), withQ.end());
  expected.push_back("--");
  expected.insert(expected.end(), withQ.begin(), withQ.end());
  EXPECT_EQ(HookLog(), expected) << "one added later comes last";

  // Places in the passes moved when L left; C must leave from its new place.
  GameObject::Create("N2")->AddComponent<NoHooks>();
  Frame(engine);
  // C lost its neighbour L earlier and has Q behind it. Removing the wrong entry would drop P or Q
  // from the late pass or leave C in it.
  Object::DestroyImmediate(c);
  HookLog().clear();
  Frame(engine);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"--", "U.Update", "P.Update", "Q.Update", "P.LateUpdate",
                                                 "Q.LateUpdate"}));
}

// Runs a change to other objects from inside the update pass, once.
class Changer : public Component {
 public:
  std::function<void()> change;

 protected:
  void Update() override {
    HookLog().push_back(name() + ".Update");
    // std::exchange empties the field before the call, so the change runs once, and the function
    // being run is held by a local rather than by the component.
    if (auto run = std::exchange(change, nullptr)) run();
  }
};

// What a pass calls follows changes made earlier in the same pass: a component
// disabled or deactivated there is skipped at once, one enabled again runs.
TEST(LifecycleTest, AFramePassSeesChangesMadeDuringIt) {
  struct PassCase {
    const char* name;
    std::function<void(GameObject* b, GameObject* c)> change;
    std::vector<std::string> expected;
    // When set, C is disabled before the log is cleared, so its OnDisable is not part of expected
    // and the change itself can enable it.
    bool cDisabledFirst = false;
  };
  const std::vector<PassCase> cases = {
      {"later one disabled", [](GameObject* b, GameObject*) { b->GetComponent<Probe>()->SetEnabled(false); },
       {"A.Update", "B.OnDisable", "C.Update", "C.LateUpdate"}},
      {"later object deactivated", [](GameObject* b, GameObject*) { b->SetActive(false); },
       {"A.Update", "B.OnDisable", "C.Update", "C.LateUpdate"}},
      {"later one disabled and enabled again",
       [](GameObject* b, GameObject*) {
         // B is still to come when A runs this, so the pair of calls logs both hooks and B then
         // updates in its usual place, before C.
         b->GetComponent<Probe>()->SetEnabled(false);
         b->GetComponent<Probe>()->SetEnabled(true);
       },
       {"A.Update", "B.OnDisable", "B.OnEnable", "B.Update", "C.Update", "B.LateUpdate", "C.LateUpdate"}},
      {"one disabled before, enabled during the pass",
       [](GameObject*, GameObject* c) { c->GetComponent<Probe>()->SetEnabled(true); },
       {"A.Update", "C.OnEnable", "B.Update", "C.Update", "B.LateUpdate", "C.LateUpdate"},
       true},
      {"later one destroyed now", [](GameObject* b, GameObject*) { Object::DestroyImmediate(b); },
       {"A.Update", "B.OnDisable", "B.OnDestroy", "C.Update", "C.LateUpdate"}},
  };
  for (const auto& pc : cases) {
    Engine engine;
    GameObject* a = GameObject::Create("A");
    auto* changer = a->AddComponent<Changer>();
    GameObject* b = WithProbe("B");
    GameObject* c = WithProbe("C");
    // Two frames get the Start calls out of the way, so the measured frame holds nothing but
    // updates and what the change causes. A was made first, so its change runs before B and C are
    // reached.
    Frame(engine);
    Frame(engine);
    if (pc.cDisabledFirst) c->GetComponent<Probe>()->SetEnabled(false);
    // Captures locals of this loop pass by reference, which holds because the Tick below runs the
    // function and Changer then drops it.
    changer->change = [&] { pc.change(b, c); };
    HookLog().clear();
    engine.Tick();
    std::vector<std::string> log = HookLog();
    std::erase(log, std::string("--"));
    EXPECT_EQ(log, pc.expected) << pc.name;
  }
}

TEST(LifecycleTest, HandleToDestroyedObjectReadsAbsent) {
  Engine engine;
  GameObject* a = GameObject::Create("A");
  Handle<GameObject> object = a;
  Handle<Probe> probe = a->AddComponent<Probe>();
  // A handle converted to the base type must follow the same object, so it is expected to go empty
  // together with the handle it came from.
  Handle<Component> asComponent = probe;
  Handle<Transform> transform = a->transform();

  Object::Destroy(a);
  EXPECT_TRUE(object) << "a deferred destroy leaves the object until the end of the frame";
  engine.Tick();
  EXPECT_FALSE(object);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(asComponent);
  EXPECT_FALSE(transform);
  EXPECT_TRUE(object == nullptr);
  // Going through an empty handle throws instead of reaching the destroyed object, so hooks that
  // hold one get an exception they can handle.
  EXPECT_THROW(object->name(), std::runtime_error);

  GameObject* b = GameObject::Create("B");
  Handle<Probe> bProbe = b->AddComponent<Probe>();
  Object::DestroyImmediate(bProbe.Get());
  EXPECT_FALSE(bProbe);
  EXPECT_EQ(Handle<GameObject>(b).Get(), b) << "destroying a component keeps its object";
}

TEST(LifecycleTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
  // T is made before A, so the throw comes first in the update pass, and finding A.Update in the
  // log shows that the pass went on.
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  test::LogCapture log;
  HookLog().clear();
  Engine engine;
  GameObject::Create("T")->AddComponent<Thrower>();
  WithProbe("A");
  engine.Tick();
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
  EXPECT_NE(std::find(HookLog().begin(), HookLog().end(), "A.Update"), HookLog().end());
}

TEST(LifecycleTest, OnlyOneEngineRunsAtATime) {
  Engine engine;
  // The constructor refuses while another engine lives, and the failed attempt must leave the
  // first one as the current engine.
  EXPECT_THROW(Engine second, std::logic_error);
  EXPECT_EQ(&Engine::Current(), &engine);
}

}  // namespace
}  // namespace engine
