/*
 * Exercises the static Extension helpers on a small hierarchy: lookup by name, path text, layers,
 * transform reset, delayed destruction and component access. Each test builds its own engine first
 * and then a Tree inside it, so no objects are shared between tests. The Tree has two objects
 * called "Target" and an inactive branch, which lets one fixture show both search order and the
 * handling of inactive objects.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tests/TestSupport.h"
#include "foundation/util/helpers/Extension.h"

namespace {

using engine::GameObject;
using engine::Transform;
using Framework::Utils::Extension;

GameObject* Child(GameObject* parent, const char* name) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent->transform());
  return child;
}

// Root
//   A          (inactive)
//     Target   the first "Target" in hierarchy order
//   B
//     Target
struct Tree {
  Tree() {
    root = GameObject::Create("Root");
    // A must be attached before B, because the order of attachment is the order in which a search
    // meets them.
    a = Child(root, "A");
    first = Child(a, "Target");
    b = Child(root, "B");
    second = Child(b, "Target");
    // Only A's own flag is cleared. Its Target is inactive through its parent, so switching A back
    // on is enough to revive it.
    a->SetActive(false);
  }
  GameObject* root;
  GameObject* a;
  GameObject* first;
  GameObject* b;
  GameObject* second;
};

TEST(ExtensionTest, FindAllSearchesParentsFirstInactiveIncludedAndKeepsItsIndex) {
  engine::Engine engine;
  Tree tree;
  Transform* root = tree.root->transform();
  EXPECT_EQ(Extension::ExtFindAll(root, "Target"), tree.first->transform());
  // The root itself takes part in the search, not just its descendants.
  EXPECT_EQ(Extension::ExtFindAll(root, "Root"), root);
  EXPECT_EQ(Extension::ExtFindAll(root, "Missing"), nullptr);

  // The index of a root is built once: later objects and names are not seen.
  Child(tree.b, "Late");
  tree.b->SetName("Renamed");
  EXPECT_EQ(Extension::ExtFindAll(root, "Late"), nullptr);
  EXPECT_EQ(Extension::ExtFindAll(root, "Renamed"), nullptr);
  // B was renamed above but still answers to the name it had when the index was built.
  EXPECT_EQ(Extension::ExtFindAll(root, "B"), tree.b->transform());
  // Another root has its own index.
  EXPECT_EQ(Extension::ExtFindAll(tree.b->transform(), "Late"), tree.b->transform()->GetChild(1));
}

TEST(ExtensionTest, FindAllNeverAnswersADestroyedObject) {
  engine::Engine engine;
  Tree tree;
  Transform* root = tree.root->transform();
  // This lookup builds the index while A is alive, so the entry for "Target" refers to an object
  // that is about to go.
  ASSERT_EQ(Extension::ExtFindAll(root, "Target"), tree.first->transform());
  engine::Object::DestroyImmediate(tree.a);
  // Destroying A took its Target along. The answer is null although B/Target still exists: the
  // index does not fall back to a later match.
  EXPECT_EQ(Extension::ExtFindAll(root, "Target"), nullptr);
  EXPECT_EQ(Extension::ExtFindAll(root, "B"), tree.b->transform());

  // A new root made where a destroyed one was indexed gets an index of its own.
  engine::Object::DestroyImmediate(tree.root);
  // Many rounds of creating and destroying make it likely that a new root lands on an old address.
  // The parent check then tells a fresh answer from a stale one.
  for (int i = 0; i < 50; ++i) {
    GameObject* fresh = GameObject::Create("Fresh");
    Child(fresh, "Target");
    Transform* found = Extension::ExtFindAll(fresh->transform(), "Target");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->parent(), fresh->transform());
    engine::Object::DestroyImmediate(fresh);
  }
}

TEST(ExtensionTest, HierarchyHelpers) {
  engine::Engine engine;
  Tree tree;
  EXPECT_EQ(Extension::ExtGetFullPathInHierarchy(tree.second->transform()), "Root/B/Target");
  EXPECT_EQ(Extension::ExtGetFullPathInHierarchy(tree.root->transform()), "Root");

  Extension::ExtSetLayerAll(tree.root->transform(), 5);
  for (GameObject* o : {tree.root, tree.a, tree.first, tree.b, tree.second}) EXPECT_EQ(o->layer(), 5) << o->name();

  Transform* t = tree.second->transform();
  t->SetLocalPosition({1, 2, 3});
  t->SetLocalScale({2, 2, 2});
  t->SetLocalEulerAngles({0, 90, 0});
  Extension::ExtResetTransform(t);
  EXPECT_EQ(t->localPosition(), engine::Vector3::zero());
  EXPECT_EQ(t->localScale(), engine::Vector3::one());
  EXPECT_EQ(t->localRotation(), engine::Quaternion::identity());

  Extension::ExtSetActive(tree.a, true);
  EXPECT_TRUE(tree.first->activeInHierarchy());
}

TEST(ExtensionTest, DestroyHelpersDetachAtOnceAndDestroyAtTheEndOfTheFrame) {
  engine::Engine engine;
  Tree tree;
  // A handle turns false once its object is destroyed, which a raw pointer could not show.
  engine::Handle<GameObject> b = tree.b;
  Extension::ExtDestroy(tree.b);
  // Root had two children, A and B. B is already detached here, though it stays alive until the
  // Tick.
  EXPECT_EQ(tree.root->transform()->childCount(), 1);
  EXPECT_TRUE(b);
  engine.Tick();
  EXPECT_FALSE(b);

  engine::Handle<GameObject> a = tree.a;
  Extension::ExtDeleteChild(tree.root->transform());
  EXPECT_TRUE(a);
  engine.Tick();
  EXPECT_FALSE(a);
  EXPECT_EQ(tree.root->transform()->childCount(), 0);
}

struct Widget : engine::Component {};

TEST(ExtensionTest, ComponentHelpers) {
  engine::Engine engine;
  Tree tree;
  // The widget sits in the inactive branch, so finding it from the root proves that inactive
  // children are searched.
  Widget* hidden = tree.first->AddComponent<Widget>();
  EXPECT_EQ(Extension::ExtGetComponentInChildren<Widget>(tree.root->transform()), hidden);
  // B has no Widget yet, so the first call adds one and the second must return that same one.
  Widget* added = Extension::ExtGetMissingComponent<Widget>(tree.b);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Extension::ExtGetMissingComponent<Widget>(tree.b), added);
  std::set<int> set{1};
  Extension::AddRange(set, std::vector<int>{1, 2, 3});
  EXPECT_EQ(set, (std::set<int>{1, 2, 3}));
}

}  // namespace
