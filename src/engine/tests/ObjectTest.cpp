/*
 * Checks the object model: rotations, the transform hierarchy, finding components, layers, and
 * copying object trees. Tests that need objects make an Engine first, since objects belong to its
 * scenes, and then compare what the calls return with values worked out by hand. Templates are
 * made apart from scene objects: they run no hooks and are not found by type, but serve as sources
 * for Instantiate. Where hooks matter, the tests clear the shared HookLog and read the order of
 * calls from it; refused operations are seen through a LogCapture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "TestSupport.h"

namespace engine {
namespace {

using test::HookLog;
using test::Probe;

// Compares by component with a small tolerance, since rotations go through float arithmetic and
// seldom give exact zeros and ones.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(QuaternionTest, EulerRotatesZThenXThenY) {
  // Quarter turns take an axis to an axis, so a wrong order shows as a wrong axis. For {90, 90, 0}
  // on y, turning about y first would change nothing and x would then give z, not the expected x.
  struct Case {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
  } cases[] = {
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      // z is applied first: (1,0,0) turns to y, then x takes y to z, then y takes z to x.
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
      // x before y: y turns to z, then z to x.
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out, "rotation");
}

TEST(QuaternionTest, EulerAnglesReadBack) {
  // Angles are compared as numbers, so they must come back in the range from 0 up to 360: 350 may
  // not read as -10, nor 270 as -90.
  const Vector3 cases[] = {{10, 20, 30}, {0, 0, 270}, {350, 5, 180}, {45, 300, 0}};
  for (Vector3 angles : cases) {
    ExpectNear(Quaternion::Euler(angles).eulerAngles(), angles, "euler angles");
  }
  // Looking straight down, z and y share an axis: the rotation survives, not the split.
  Quaternion q = Quaternion::Euler(90, 30, 20);
  // With x at 90, many pairs of y and z describe the same turn, so the angles need not read back
  // as 90, 30, 20. Turning one vector both ways compares the rotations themselves.
  Vector3 v{0.3f, -0.5f, 0.8f};
  ExpectNear(Quaternion::Euler(q.eulerAngles()) * v, q * v, "gimbal lock");
}

TEST(TransformTest, WorldPlacementThroughTheHierarchy) {
  Engine engine;
  Transform* parent = GameObject::Create("P")->transform();
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  parent->SetLocalScale({2, 2, 2});
  Transform* child = GameObject::Create("C")->transform();
  child->SetParent(parent, false);
  child->SetLocalPosition({1, 0, 0});

  // Scaled by 2, turned onto +y, moved by the parent's position.
  ExpectNear(child->position(), {10, 2, 0}, "child world position");
  ExpectNear(child->lossyScale(), {2, 2, 2}, "child scale");
  // Undoes the placement in reverse: (10,2,0) less the parent's position is (0,2,0), turned back
  // it is (2,0,0), and halved it is (1,0,0).
  ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0}, "inverse");

  // The world position is turned into a local one: (10,4,0) less (10,0,0) is (0,4,0), turned back
  // by 90 degrees it is (4,0,0), and divided by the scale of 2 it is (2,0,0).
  child->SetPosition({10, 4, 0});
  ExpectNear(child->localPosition(), {2, 0, 0}, "set world position");

  // Keeping world placement: back at the root it keeps its world position and scale.
  child->SetParent(nullptr, true);
  ExpectNear(child->localPosition(), {10, 4, 0}, "unparented, world kept");
  // The child's own scale was 1 and its own rotation none; on leaving, it takes over the 2 and the
  // 90 degrees that came from the parent.
  ExpectNear(child->localScale(), {2, 2, 2}, "unparented, scale kept");
  ExpectNear(child->localEulerAngles(), {0, 0, 90}, "unparented, rotation kept");

  // Not keeping it: local values stay, so the world placement moves.
  child->SetParent(parent, false);
  // The same local numbers now mean another place: (10,4,0) scaled is (20,8,0), turned is
  // (-8,20,0), and moved is (2,20,0) in the world.
  ExpectNear(child->localPosition(), {10, 4, 0}, "parented, local kept");
}

TEST(TransformTest, ChildrenOrderAndRefusedParents) {
  Engine engine;
  test::LogCapture log;
  Transform* root = GameObject::Create("R")->transform();
  Transform* a = GameObject::Create("A")->transform();
  Transform* b = GameObject::Create("B")->transform();
  Transform* c = GameObject::Create("C")->transform();
  for (Transform* t : {a, b, c}) t->SetParent(root);
  EXPECT_EQ(root->children(), (std::vector<Transform*>{a, b, c}));
  c->SetAsFirstSibling();
  // An index past the end puts the child last instead of failing. After c moved to the front the
  // order was c, a, b, so a ends at index 2.
  a->SetSiblingIndex(99);
  EXPECT_EQ(root->children(), (std::vector<Transform*>{c, b, a}));
  EXPECT_EQ(a->GetSiblingIndex(), 2);

  // A cycle or a template parent is refused and changes nothing.
  root->SetParent(a);
  // a is a child of root, so accepting the call would have closed a loop that no walk up the
  // parents could leave.
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "child of itself"));
  b->SetParent(GameObject::CreateTemplate("Tpl")->transform());
  EXPECT_EQ(b->parent(), root);

  // Children live in their root's scene, also when the root is kept across loads.
  Object::DontDestroyOnLoad(root);
  EXPECT_EQ(a->gameObject()->scene(), root->gameObject()->scene());
  EXPECT_EQ(a->gameObject()->scene()->name(), "DontDestroyOnLoad");
}

// A transform kind of its own, as a UI rectangle is.
struct RectLike : Transform {
  // A field of the derived type alone, which shows below whether a copy carries over more than the
  // Transform part.
  float width = 0;
};

TEST(TransformTest, AddingATransformKindReplacesTheTransform) {
  Engine engine;
  Transform* parent = GameObject::Create("P")->transform();
  GameObject* object = GameObject::Create("O");
  object->transform()->SetParent(parent);
  object->transform()->SetLocalPosition({1, 2, 3});
  GameObject::Create("C")->transform()->SetParent(object->transform());
  GameObject::Create("D")->transform()->SetParent(parent);
  // Taken before the replacement, to show that the old transform is really destroyed and handles
  // to it go empty rather than move to the new one.
  Handle<Transform> old = object->transform();

  // An object has one transform, so adding a kind of Transform swaps it in. Parent, sibling place,
  // children and local values have to pass to the new one; D stands behind O, so a transform
  // appended at the end would read index 1.
  RectLike* rect = object->AddComponent<RectLike>();
  rect->width = 50;
  EXPECT_FALSE(old);
  EXPECT_EQ(object->transform(), rect);
  EXPECT_EQ(rect->parent(), parent);
  EXPECT_EQ(rect->GetSiblingIndex(), 0) << "keeps its place among its siblings";
  EXPECT_EQ(rect->GetChild(0)->parent(), rect);
  EXPECT_EQ(rect->localPosition(), Vector3(1, 2, 3));

  GameObject* copy = Object::Instantiate(object);
  // The cast gives null if the copy was made with a plain Transform, and the ASSERT then stops
  // before width is read.
  auto* copiedRect = dynamic_cast<RectLike*>(copy->transform());
  ASSERT_NE(copiedRect, nullptr) << "a copy keeps the transform kind";
  EXPECT_EQ(copiedRect->width, 50);
  EXPECT_EQ(copiedRect->childCount(), 1);
}

TEST(GameObjectTest, ComponentsAndFind) {
  struct Marker : Component {};
  Engine engine;
  GameObject* root = GameObject::Create("Root");
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->transform()->SetParent(root->transform());
  // Hidden is the first child but inactive. The default searches pass over it and reach Shown,
  // while those called with true find its marker first.
  hidden->SetActive(false);
  Marker* inHidden = hidden->AddComponent<Marker>();
  GameObject* shown = GameObject::Create("Shown");
  shown->transform()->SetParent(root->transform());
  Marker* inShown = shown->AddComponent<Marker>();
  GameObject::CreateTemplate("Template")->AddComponent<Marker>();

  EXPECT_EQ(root->GetComponentInChildren<Marker>(), inShown);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), inHidden);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(root->GetComponent<Transform>(), root->transform());

  // Templates never count as objects of the scenes.
  EXPECT_EQ(Object::FindObjectOfType<Marker>(), inShown);
  EXPECT_EQ(Object::FindObjectsOfType<Marker>(true),
            (std::vector<Marker*>{inHidden, inShown}));
  Object::DontDestroyOnLoad(root);
  EXPECT_EQ(Object::FindObjectsOfType<Marker>().size(), 1u) << "kept objects are found";
  Object::DestroyImmediate(shown);
  EXPECT_EQ(Object::FindObjectOfType<Marker>(), nullptr);
}

// The engine keeps its find-by-type answers between lookups; each change of the
// objects must show in the next lookup, as a search of every object would.
TEST(GameObjectTest, FindByTypeFollowsEveryChangeOfTheObjects) {
  struct Marker : Component {
    std::string tag;
  };
  struct Special : Marker {};
  Engine engine;
  // Handles by tag let a later step name a component made by an earlier one, and go empty instead
  // of dangling once it is destroyed.
  std::map<std::string, Handle<Component>> made;
  auto mark = [&](GameObject* object, const std::string& tag) -> Marker* {
    auto* m = object->AddComponent<Marker>();
    m->tag = tag;
    made[tag] = m;
    return m;
  };
  auto tags = [](const std::vector<Marker*>& found) {
    std::vector<std::string> out;
    for (Marker* m : found) out.push_back(m->tag);
    return out;
  };
  auto get = [&](const std::string& tag) { return made.at(tag).Get(); };
  GameObject* a = GameObject::Create("A");
  mark(a, "a");
  GameObject* b = nullptr;

  // Steps build on one another: each apply changes what the previous steps left, so their order
  // matters. active is what the default search must return, all is the result with inactive
  // objects included.
  struct Step {
    const char* change;
    std::function<void()> apply;
    std::vector<std::string> active;
    std::vector<std::string> all;
  };
  // Results are ordered by object first, not by when a component was added: a2 is added after b
  // but listed before it, as its object A is older. A disabled component still counts; an inactive
  // object or parent does not in the default search.
  const std::vector<Step> steps = {
      {"nothing yet", [] {}, {"a"}, {"a"}},
      {"an object made", [&] { b = GameObject::Create("B"); }, {"a"}, {"a"}},
      {"a component added to it", [&] { mark(b, "b"); }, {"a", "b"}, {"a", "b"}},
      {"a component added to an older object", [&] { mark(a, "a2"); }, {"a", "a2", "b"}, {"a", "a2", "b"}},
      {"an object deactivated", [&] { b->SetActive(false); }, {"a", "a2"}, {"a", "a2", "b"}},
      {"its parent made inactive instead", [&] {
         // b becomes active itself while its parent does not, so the default search has to follow
         // the state of the whole chain of parents, not just b's own flag.
         GameObject* parent = GameObject::Create("Parent");
         b->transform()->SetParent(parent->transform());
         b->SetActive(true);
         parent->SetActive(false);
       }, {"a", "a2"}, {"a", "a2", "b"}},
      {"the parent active again", [&] { b->transform()->parent()->gameObject()->SetActive(true); },
       {"a", "a2", "b"}, {"a", "a2", "b"}},
      {"a component disabled (still found)", [&] { get("a2")->SetEnabled(false); },
       {"a", "a2", "b"}, {"a", "a2", "b"}},
      {"a component destroyed at the end of the frame", [&] {
         Object::Destroy(get("a2"));
         EXPECT_EQ(tags(Object::FindObjectsOfType<Marker>()), (std::vector<std::string>{"a", "a2", "b"}))
             << "until the frame ends";
         engine.Tick();
       }, {"a", "b"}, {"a", "b"}},
      {"an object destroyed at once", [&] { Object::DestroyImmediate(b); }, {"a"}, {"a"}},
      {"a copy made", [&] { static_cast<Marker*>(Object::Instantiate(a)->GetComponent<Marker>())->tag = "copy"; },
       {"a", "copy"}, {"a", "copy"}},
      {"a component of a derived type", [&] {
         auto* s = GameObject::Create("S")->AddComponent<Special>();
         s->tag = "special";
       }, {"a", "copy", "special"}, {"a", "copy", "special"}},
      {"a new object where a destroyed one was", [&] {
         // The short-lived objects leave freed memory that C may be given. An answer kept by
         // address alone could then take C for something already looked at.
         for (int i = 0; i < 4; ++i) Object::DestroyImmediate(GameObject::Create("Gone"));
         mark(GameObject::Create("C"), "c");
       }, {"a", "copy", "special", "c"}, {"a", "copy", "special", "c"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(tags(Object::FindObjectsOfType<Marker>()), step.active);
    EXPECT_EQ(tags(Object::FindObjectsOfType<Marker>(true)), step.all);
    // The single search must agree with the front of the list, and give null when the list is
    // empty.
    Marker* first = Object::FindObjectOfType<Marker>();
    EXPECT_EQ(first ? first->tag : "", step.active.empty() ? "" : step.active.front());
  }
  // Each type has a list of its own.
  ASSERT_EQ(Object::FindObjectsOfType<Special>().size(), 1u);
  // The Special was also listed among the markers above, but the plain markers must not appear in
  // the list of the derived type.
  EXPECT_EQ(Object::FindObjectsOfType<Special>()[0]->tag, "special");
  EXPECT_EQ(Object::FindObjectsOfType<Transform>().size(), 5u) << "A, Parent, the copy, S and C";
}

// An object under destruction is not found by the hooks its destruction runs.
TEST(GameObjectTest, FindByTypeSkipsWhatIsBeingDestroyed) {
  struct Watcher : Component {
    std::vector<size_t>* seen = nullptr;
    // Runs in the middle of the destruction and records how many watchers can still be found at
    // that moment.
    void OnDestroy() override { seen->push_back(Object::FindObjectsOfType<Watcher>().size()); }
  };
  std::vector<size_t> seen;  // outlives the engine, whose end destroys "Stays"
  Engine engine;
  GameObject* stays = GameObject::Create("Stays");
  stays->AddComponent<Watcher>()->seen = &seen;
  GameObject* goes = GameObject::Create("Goes");
  goes->AddComponent<Watcher>()->seen = &seen;
  GameObject::Create("Child")->transform()->SetParent(goes->transform());
  goes->transform()->GetChild(0)->gameObject()->AddComponent<Watcher>()->seen = &seen;
  ASSERT_EQ(Object::FindObjectsOfType<Watcher>().size(), 3u);
  Object::DestroyImmediate(goes);
  // Goes and its child each see one watcher, Stays. The count falls from 3 to 1 before the first
  // OnDestroy, so the child is already hidden while its parent's hook runs.
  EXPECT_EQ(seen, (std::vector<size_t>{1, 1}));
  EXPECT_EQ(Object::FindObjectsOfType<Watcher>().size(), 1u);
}

TEST(GameObjectTest, Layers) {
  Engine engine;
  test::LogCapture log;
  Layers::SetName(8, "Character");
  EXPECT_EQ(Layers::NameToLayer("Character"), 8);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  EXPECT_EQ(Layers::LayerToName(0), "Default");
  GameObject* a = GameObject::Create("A");
  a->SetLayer(8);
  // 32 is one past the last layer, so the call logs an error and the object keeps layer 8.
  a->SetLayer(32);
  EXPECT_EQ(a->layer(), 8);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "range [0...31]"));
  // The names are set through static calls rather than on the engine object, so the name given
  // here is taken back before the test ends.
  Layers::ResetNames();
}

// Holds references into its own tree and one out of it.
class Linker : public Component {
 public:
  Handle<Transform> target;
  Probe* probe = nullptr;
  Handle<GameObject> outside;
  int value = 0;
  // Passes each reference through the map: one into the copied tree is changed to its counterpart
  // in the copy, one outside it is left alone. A reference field not listed here would go on
  // pointing into the source tree; value is plain data and needs no remapping.
  void RemapReferences(const CloneMap& map) override {
    map.Remap(target);
    map.Remap(probe);
    map.Remap(outside);
  }
};

TEST(InstantiateTest, CopiesPointIntoTheCopy) {
  Engine engine;
  HookLog().clear();
  GameObject* outside = GameObject::Create("Outside");
  GameObject* tpl = GameObject::CreateTemplate("Panel");
  GameObject* button = GameObject::CreateTemplate("Button");
  button->transform()->SetParent(tpl->transform());
  button->transform()->SetLocalPosition({3, 4, 0});
  button->SetLayer(5);
  Linker* linker = tpl->AddComponent<Linker>();
  tpl->AddComponent<Probe>();
  linker->target = button->transform();
  linker->probe = button->AddComponent<Probe>();
  linker->outside = outside;
  linker->value = 7;
  EXPECT_TRUE(HookLog().empty()) << "templates never awake";

  Transform* parent = GameObject::Create("Canvas")->transform();
  parent->SetLocalPosition({100, 0, 0});
  // Instantiating a component copies its whole object with the children and returns the matching
  // component of the copy, placed under the given parent.
  Linker* copy = Object::Instantiate(linker, parent);
  ASSERT_NE(copy, nullptr);
  GameObject* root = copy->gameObject();
  EXPECT_EQ(root->name(), "Panel(Clone)");
  EXPECT_FALSE(root->isTemplate());
  ASSERT_EQ(root->transform()->childCount(), 1);
  Transform* copiedButton = root->transform()->GetChild(0);
  // The "(Clone)" suffix goes to the root of the copy alone; children keep their names.
  EXPECT_EQ(copiedButton->gameObject()->name(), "Button");
  EXPECT_EQ(copiedButton->gameObject()->layer(), 5);

  EXPECT_EQ(copy->target.Get(), copiedButton);
  EXPECT_EQ(copy->probe, copiedButton->gameObject()->GetComponent<Probe>());
  EXPECT_EQ(copy->outside.Get(), outside) << "references out of the tree stay";
  EXPECT_EQ(copy->value, 7);
  EXPECT_EQ(linker->target.Get(), button->transform()) << "the template is untouched";
  // Canvas is at 100 and the panel has no offset, so the button's local (3,4,0) becomes (103,4,0).
  ExpectNear(copiedButton->position(), {103, 4, 0}, "local placement kept under the parent");
  // The whole copy exists before the first Awake, which runs parent first.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Panel(Clone).Awake", "Panel(Clone).OnEnable",
                                                 "Button.Awake", "Button.OnEnable"}));

  // A copy of the copy keeps working: its references point into the newest copy.
  Linker* second = Object::Instantiate(copy);
  ASSERT_NE(second, nullptr);
  // If the target still pointed into the first copy, its parent would be that copy's transform and
  // not the one of second.
  EXPECT_EQ(second->target->gameObject()->transform()->parent(), second->transform());
}

TEST(InstantiateTest, UncopyableComponentFailsCleanly) {
  // The deleted copy constructor is what makes this component impossible to copy, while the type
  // can still be added to an object.
  struct Unique : Component {
    Unique() = default;
    Unique(const Unique&) = delete;
  };
  Engine engine;
  test::LogCapture log;
  GameObject* tpl = GameObject::CreateTemplate("T");
  GameObject::CreateTemplate("Child")->transform()->SetParent(tpl->transform());
  tpl->AddComponent<Unique>();
  // Counts with inactive objects included, so that a leftover of the failed copy would show even
  // if it had never been activated. The template's child gives the copy a second object to clean
  // up.
  size_t before = Object::FindObjectsOfType<Transform>(true).size();
  EXPECT_EQ(Object::Instantiate(tpl), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be copied"));
  EXPECT_EQ(Object::FindObjectsOfType<Transform>(true).size(), before) << "no half copy is left";
}

TEST(InstantiateTest, InactiveTemplateCopyWaitsToAwake) {
  Engine engine;
  HookLog().clear();
  GameObject* tpl = GameObject::CreateTemplate("T");
  tpl->AddComponent<Probe>();
  // The copy takes over the inactive state, so it is made without hooks, and its Awake waits for
  // the SetActive call below.
  tpl->SetActive(false);
  GameObject* copy = Object::Instantiate(tpl);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(HookLog().empty());
  copy->SetActive(true);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"T(Clone).Awake", "T(Clone).OnEnable"}));
}

}  // namespace
}  // namespace engine
