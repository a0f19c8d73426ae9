#include "engine/core/CastByType.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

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

}  // namespace
}  // namespace engine
