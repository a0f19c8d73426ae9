/*
 * Pins down how several singleton bases create, find, replace and lose their instance. A table of
 * cases runs in one test, each with a new engine and an empty scene loaded. Engine objects go with
 * their engine but the instance pointers are static per class, so nearly every case relies on a
 * class or template number of its own. The component versions differ mainly in what a second
 * object does and whether the instance survives a scene load; the plain ones need no engine
 * objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/tests/TestSupport.h"
#include "foundation/util/singletons/PatternSingleton.h"
#include "foundation/util/singletons/SingleComponent.h"
#include "foundation/util/singletons/SingleComponentAuto.h"
#include "foundation/util/singletons/SingleInter.h"
#include "foundation/util/singletons/Singleton.h"

namespace singletontest {

using engine::GameObject;
using engine::Object;

// Each case has its own classes: the instances are static per class.
template <int N>
struct Manager : Framework::Utils::Singleton<Manager<N>> {
  // Tells whether an object went through full set-up as the instance (1), was merely found (0), or
  // was set up twice.
  int onAwakeCount = 0;
  void OnAwake() override { ++onAwakeCount; }
  // Lets a case trigger the quit hook without ending the engine. The this-> is required because
  // the hook belongs to a base that depends on N.
  void Quit() { this->OnApplicationQuit(); }
};
template <int N>
struct Plain : Lanternfall::Pattern::Singleton<Plain<N>> {};
template <int N>
struct Inter : Lanternfall::Pattern::SingleInter<Inter<N>> {};
struct KeptOne : Framework::Utils::SingleComponent<KeptOne> {};
struct KeptTwo : Framework::Utils::SingleComponent<KeptTwo> {};
struct KeptThree : Framework::Utils::SingleComponent<KeptThree> {};
struct SceneOne : Framework::Utils::SingleComponentAuto<SceneOne> {};
struct SceneTwo : Framework::Utils::SingleComponentAuto<SceneTwo> {};

// Reads the manager's instance while its scene awakes, before the manager's own Awake.
struct EarlyReader : engine::Component {
  // Static so that the case can read it after the load, without having to find the reader.
  static inline Manager<4>* seen = nullptr;
  void Awake() override { seen = Manager<4>::Instance(); }
};
// Put beside a duplicate manager to show that the whole object is destroyed and not just the
// component.
struct Marker : engine::Component {};

void Frame(engine::Engine& engine) { engine.Tick(); }
// The load takes effect during the Tick, so objects of the new scene exist and are awake when this
// returns.
void Load(engine::Engine& engine, const std::string& scene) {
  engine::SceneManager::LoadScene(scene);
  engine.Tick();
}
std::string SceneOf(const engine::Component* c) { return c->gameObject()->scene()->name(); }

TEST(SingletonTest, CreationDuplicatesAndDestruction) {
  // Registered once, ahead of the cases, because the loop below loads it before each of them.
  engine::SceneManager::Register("Empty", [](engine::Scene&) {});
  // An assertion that fails inside run leaves that case alone; the loop goes on with the next.
  struct Case {
    const char* name;
    std::function<void(engine::Engine&)> run;
  } cases[] = {
      {"Instance answers the one already in the scene and makes none",
       [](engine::Engine& engine) {
         engine::SceneManager::Register("WithManager1",
                                        [](engine::Scene&) { GameObject::Create("Existing")->AddComponent<Manager<1>>(); });
         Load(engine, "WithManager1");
         Manager<1>* found = Manager<1>::Instance();
         ASSERT_NE(found, nullptr);
         EXPECT_EQ(found->gameObject()->name(), "Existing");
         EXPECT_EQ(Object::FindObjectsOfType<Manager<1>>().size(), 1u);
         // The scene awoke it once, and being found by Instance must not run the hook again.
         EXPECT_EQ(found->onAwakeCount, 1);
       }},
      {"Instance makes one named after the short type name, awoken before it answers",
       [](engine::Engine& engine) {
         Manager<2>* made = Manager<2>::Instance();
         ASSERT_NE(made, nullptr);
         // The name leaves out the namespace but keeps the template argument.
         EXPECT_EQ(made->gameObject()->name(), "Manager<2>");
         EXPECT_EQ(made->onAwakeCount, 1);
         EXPECT_EQ(SceneOf(made), "DontDestroyOnLoad");
         // Loading another scene shows that the object is really kept, beyond the name of the
         // scene it is in.
         Load(engine, "Empty");
         EXPECT_EQ(Manager<2>::Instance(), made);
         EXPECT_EQ(made->onAwakeCount, 1);
       }},
      {"a later duplicate destroys its whole object as it awakes",
       [](engine::Engine& engine) {
         // The instance has to exist before the scene is loaded, which makes the one in the scene
         // the duplicate.
         Manager<3>* first = Manager<3>::Instance();
         engine::SceneManager::Register("WithManager3", [](engine::Scene&) {
           GameObject* dup = GameObject::Create("Duplicate");
           dup->AddComponent<Marker>();
           dup->AddComponent<Manager<3>>();
         });
         Load(engine, "WithManager3");
         EXPECT_EQ(Object::FindObjectsOfType<Manager<3>>(), (std::vector<Manager<3>*>{first}));
         EXPECT_EQ(Object::FindObjectOfType<Marker>(), nullptr);
         EXPECT_EQ(first->onAwakeCount, 1);
         EXPECT_EQ(Manager<3>::Instance(), first);
       }},
      {"one found before its creation moment is the instance, neither kept nor awoken",
       [](engine::Engine& engine) {
         // The order matters: Reader is created first and awakes first, at a time when the Manager
         // exists but has not had its own Awake.
         engine::SceneManager::Register("WithReader", [](engine::Scene&) {
           GameObject::Create("Reader")->AddComponent<EarlyReader>();
           GameObject::Create("Manager")->AddComponent<Manager<4>>();
         });
         Load(engine, "WithReader");
         Manager<4>* seen = EarlyReader::seen;
         ASSERT_NE(seen, nullptr);
         EXPECT_EQ(seen->gameObject()->name(), "Manager");
         EXPECT_EQ(Manager<4>::Instance(), seen);
         // When its Awake comes, the object already is the instance, so the set-up that calls
         // OnAwake and moves it to the kept scene is skipped.
         EXPECT_EQ(seen->onAwakeCount, 0);
         EXPECT_EQ(SceneOf(seen), "WithReader");
         // Not kept: it goes with its scene, and the next read makes a new one.
         Load(engine, "Empty");
         // The load has destroyed the object behind seen, so that pointer must not be followed
         // from here on.
         Manager<4>* next = Manager<4>::Instance();
         EXPECT_EQ(next->gameObject()->name(), "Manager<4>");
         EXPECT_EQ(next->onAwakeCount, 1);
       }},
      {"one made by Instance while a scene is built becomes a full instance when it awakes",
       [](engine::Engine& engine) {
         engine::Handle<Manager<5>> made;
         // The builder writes to a local of this case by reference, so the scene may be loaded
         // only while the case runs.
         engine::SceneManager::Register("BuildsManager5", [&made](engine::Scene&) { made = Manager<5>::Instance(); });
         Load(engine, "BuildsManager5");
         ASSERT_TRUE(made);
         // Instance was called inside the builder, yet by the end of the load the object has been
         // awoken once and moved to the kept scene.
         EXPECT_EQ(made->onAwakeCount, 1);
         EXPECT_EQ(SceneOf(made.Get()), "DontDestroyOnLoad");
         Load(engine, "Empty");
         EXPECT_EQ(Manager<5>::Instance(), made.Get());
       }},
      {"after the quit moment Instance looks up again and finds the same object",
       [](engine::Engine&) {
         Manager<6>* made = Manager<6>::Instance();
         made->Quit();
         // The hook drops the stored instance but not the object, so the next read finds it in the
         // scene. It is not awoken again, and the count stays 1.
         EXPECT_EQ(Manager<6>::Instance(), made);
         EXPECT_EQ(Object::FindObjectsOfType<Manager<6>>().size(), 1u);
         EXPECT_EQ(made->onAwakeCount, 1);
       }},
      {"a destroyed instance reads as missing and a new one is made",
       [](engine::Engine&) {
         Object::DestroyImmediate(Manager<7>::Instance()->gameObject());
         Manager<7>* next = Manager<7>::Instance();
         ASSERT_NE(next, nullptr);
         // The count belongs to the new object, which was set up from the start like any other.
         EXPECT_EQ(next->onAwakeCount, 1);
         EXPECT_EQ(Object::FindObjectsOfType<Manager<7>>().size(), 1u);
       }},
      {"plain: DeleteInstance then Instance gives another object; constructing one directly changes nothing",
       [](engine::Engine&) {
         Plain<1>& first = Plain<1>::Instance();
         {
           // Checked both while the extra object lives and after its destructor has run: neither
           // step touches the stored instance.
           Plain<1> direct;
           EXPECT_EQ(&Plain<1>::Instance(), &first);
         }
         EXPECT_EQ(&Plain<1>::Instance(), &first);
         Plain<1>::DeleteInstance();
         Plain<1>& second = Plain<1>::Instance();
         EXPECT_NE(&second, &first);
         EXPECT_EQ(&Plain<1>::Instance(), &second);
       }},
      {"plain: every object is listed; clearing the list keeps the instances",
       [](engine::Engine&) {
         Plain<2>& instance = Plain<2>::Instance();
         // A reference to the list shared by the differently typed singletons, reached through the
         // version without a type argument.
         const auto& list = Lanternfall::Pattern::Singleton<>::Singletons();
         EXPECT_NE(std::find(list.begin(), list.end(), &instance), list.end());
         Lanternfall::Pattern::Singleton<>::ClearAllSingletons();
         EXPECT_TRUE(Lanternfall::Pattern::Singleton<>::Singletons().empty());
         EXPECT_EQ(&Plain<2>::Instance(), &instance);
       }},
      {"SingleInter: a second construction throws and the first stays the instance",
       [](engine::Engine&) {
         // Unlike the other bases, this one never creates anything: Instance stays null until
         // somebody constructs an object.
         EXPECT_EQ(Inter<1>::Instance(), nullptr);
         Inter<1> first;
         EXPECT_EQ(Inter<1>::Instance(), &first);
         try {
           // The constructor throws, so no destructor runs for this object that could clear the
           // instance belonging to first.
           Inter<1> second;
           ADD_FAILURE() << "no exception";
         } catch (const std::logic_error& e) {
           EXPECT_STREQ(e.what(), "You cannot create more than one instance of SingleInter");
         }
         EXPECT_EQ(Inter<1>::Instance(), &first);
       }},
      {"SingleComponent: made on a kept object named after the full type; the log line comes at every CreateInstance",
       [](engine::Engine& engine) {
         // Must start before the first Instance call, since that call writes one of the two lines
         // counted below.
         engine::test::LogCapture log;
         KeptOne* made = KeptOne::Instance();
         ASSERT_NE(made, nullptr);
         // Here the namespace is part of the name, joined with a dot, and "Instance" is added at
         // the end.
         EXPECT_EQ(made->gameObject()->name(), "singletontest.KeptOneInstance");
         EXPECT_EQ(SceneOf(made), "DontDestroyOnLoad");
         KeptOne::CreateInstance();
         int lines = 0;
         // Each comparison adds 0 or 1. The message has no space between the method name and the
         // type.
         for (const auto& line : log.lines()) lines += line.message == "CreateInstancesingletontest.KeptOne";
         EXPECT_EQ(lines, 2);
         // The second CreateInstance logged its line but made no second object.
         EXPECT_EQ(Object::FindObjectsOfType<KeptOne>().size(), 1u);
         Load(engine, "Empty");
         EXPECT_EQ(KeptOne::Instance(), made);
       }},
      {"SingleComponent: a later one takes over, the earlier one stays",
       [](engine::Engine&) {
         KeptTwo* first = KeptTwo::Instance();
         // Merely adding the component makes it the instance. The Singleton base treats a second
         // object the other way round and destroys it.
         KeptTwo* later = GameObject::Create("Later")->AddComponent<KeptTwo>();
         EXPECT_EQ(KeptTwo::Instance(), later);
         EXPECT_EQ(Object::FindObjectsOfType<KeptTwo>(), (std::vector<KeptTwo*>{first, later}));
       }},
      {"SingleComponent: DeleteInstance destroys the object at once",
       [](engine::Engine&) {
         KeptThree::Instance();
         KeptThree::DeleteInstance();
         // There is no Tick before this check, so a destruction delayed to the end of the frame
         // would fail it.
         EXPECT_TRUE(Object::FindObjectsOfType<KeptThree>(true).empty());
         EXPECT_NE(KeptThree::Instance(), nullptr);
       }},
      {"SingleComponentAuto: goes with its scene and is made again",
       [](engine::Engine& engine) {
         SceneOne* made = SceneOne::Instance();
         EXPECT_EQ(made->gameObject()->name(), "_singletontest.SceneOneInstance");
         // It stays in the scene that was loaded when it was made, which is why the next load
         // removes it.
         EXPECT_NE(SceneOf(made), "DontDestroyOnLoad");
         Load(engine, "Empty");
         EXPECT_TRUE(Object::FindObjectsOfType<SceneOne>(true).empty());
         SceneOne* next = SceneOne::Instance();
         ASSERT_NE(next, nullptr);
         EXPECT_EQ(Object::FindObjectsOfType<SceneOne>().size(), 1u);
       }},
      {"SingleComponentAuto: destroying any one empties the instance",
       [](engine::Engine&) {
         SceneTwo* first = SceneTwo::Instance();
         SceneTwo* later = GameObject::Create("Later")->AddComponent<SceneTwo>();
         EXPECT_EQ(SceneTwo::Instance(), later);
         // The first object is no longer the instance, but its destruction still empties the
         // stored pointer.
         Object::DestroyImmediate(first->gameObject());
         SceneTwo* third = SceneTwo::Instance();
         EXPECT_NE(third, later);
         // Instance made a new object instead of finding the later one, so later and third are
         // both alive.
         EXPECT_EQ(Object::FindObjectsOfType<SceneTwo>().size(), 2u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    // Gives each case a loaded scene to create its objects in before it runs.
    Load(engine, "Empty");
    c.run(engine);
  }
}

}  // namespace singletontest
