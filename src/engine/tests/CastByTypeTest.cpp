#include "engine/core/CastByType.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
struct Padding {
  virtual ~Padding() = default;
  double pad[5] = {};
};
class Plain : public Component {};
class TaggedLate : public Component, public Padding, public Tagged {};
class TaggedEarly : public Tagged, public Component {};
class TaggedLateChild : public TaggedLate {
  double more[3] = {};
};
// Two Tagged parts: the cast is ambiguous and dynamic_cast answers null.
struct SecondTag : Tagged {};
class TwiceTagged : public Component, public Tagged, public SecondTag {};

// Against dynamic_cast itself, for many objects of each type in mixed order,
// so every answer after the first for a type comes from the kept offset.
TEST(CastByTypeTest, AnswersAsDynamicCastForEveryObjectOfEachType) {
  Engine engine;
  GameObject* o = GameObject::Create("O");
  std::vector<Component*> all;
  for (int i = 0; i < 4; ++i) {
    all.push_back(o->AddComponent<TaggedLate>());
    all.push_back(o->AddComponent<Plain>());
    all.push_back(o->AddComponent<TaggedEarly>());
    all.push_back(o->AddComponent<TaggedLateChild>());
    all.push_back(o->AddComponent<TwiceTagged>());
  }
  CastByType toTagged([](Component* c) -> void* { return dynamic_cast<Tagged*>(c); });
  CastByType toLate([](Component* c) -> void* { return dynamic_cast<TaggedLate*>(c); });
  for (int round = 0; round < 2; ++round) {
    for (Component* c : all) {
      EXPECT_EQ(toTagged(c), static_cast<void*>(dynamic_cast<Tagged*>(c))) << typeid(*c).name();
      EXPECT_EQ(toLate(c), static_cast<void*>(dynamic_cast<TaggedLate*>(c))) << typeid(*c).name();
    }
  }
  EXPECT_EQ(static_cast<Tagged*>(toTagged(all[0]))->tag, 7);
  EXPECT_EQ(toTagged(all[1]), nullptr);
  EXPECT_EQ(toTagged(all[4]), nullptr) << "ambiguous";
}

struct Unrelated {
  virtual ~Unrelated() = default;
};

// The first and all components by dynamic_cast, the answers the lookups by type keep.
template <class T>
std::vector<T*> AllByDynamicCast(const GameObject* o) {
  std::vector<T*> out;
  for (const auto& c : o->components()) {
    if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void ExpectLookupsAsDynamicCast(const GameObject* o) {
  SCOPED_TRACE(typeid(T).name());
  const std::vector<T*> all = AllByDynamicCast<T>(o);
  EXPECT_EQ(o->GetComponent<T>(), all.empty() ? nullptr : all.front());
  EXPECT_EQ(o->GetComponents<T>(), all);
  EXPECT_EQ(o->GetComponentsInChildren<T>(true), all);
  EXPECT_EQ(o->GetComponentInChildren<T>(true), all.empty() ? nullptr : all.front());
}

template <class... T>
void ExpectEveryLookupAsDynamicCast(const GameObject* o) {
  (ExpectLookupsAsDynamicCast<T>(o), ...);
}

// Several components of one object, in an order where the first match of each
// type is not the first component, asked twice so the second answers are kept ones;
// then with one destroyed (still there until the frame's end, then gone).
TEST(CastByTypeTest, GetComponentAnswersAsDynamicCast) {
  Engine engine;
  GameObject* o = GameObject::Create("O");
  o->AddComponent<Plain>();
  o->AddComponent<TwiceTagged>();
  auto* late = o->AddComponent<TaggedLate>();
  o->AddComponent<TaggedEarly>();
  o->AddComponent<TaggedLateChild>();
  o->AddComponent<TaggedLate>();
  for (int round = 0; round < 2; ++round) {
    ExpectEveryLookupAsDynamicCast<Tagged, Padding, TaggedLate, TaggedEarly, TaggedLateChild, TwiceTagged,
                                   SecondTag, Plain, Unrelated, Component, Transform, Object>(o);
  }
  EXPECT_EQ(o->GetComponent<Tagged>()->tag, 7);
  EXPECT_EQ(o->GetComponent<Unrelated>(), nullptr);
  EXPECT_EQ(o->GetComponents<Tagged>().size(), 4u) << "the ambiguous one is not a Tagged";

  Object::Destroy(late);
  ExpectEveryLookupAsDynamicCast<Tagged, TaggedLate, Padding>(o);
  engine.Tick();
  ASSERT_EQ(AllByDynamicCast<TaggedLate>(o).size(), 2u);
  ExpectEveryLookupAsDynamicCast<Tagged, TaggedLate, Padding>(o);
  EXPECT_NE(o->GetComponent<TaggedLate>(), late);
}

}  // namespace
}  // namespace engine
