// Two of our shared libraries and this binary, each running its own copy of
// the same inline and template code (each library calls its own functions
// directly): singletons, statics, types and the event bus must still be one
// per process.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/util/tests/linkage/LinkageProbes.h"

namespace {

using linkage::Probes;

const Probes& Side(int i) {
  static const Probes sides[] = {linkage::ProbesOfA(), linkage::ProbesOfB(), linkage::ProbesOfTest()};
  return sides[i];
}
constexpr int kSides = 3;

TEST(CrossLibraryTest, ObjectsAreOnePerProcess) {
  linkage::InterProbe registered;
  struct Case {
    const char* name;
    std::function<const void*(const Probes&)> object;
    const void* expected;  // null: only the same in every view
  } cases[] = {
      {"plain singleton made on first read", [](const Probes& p) -> const void* { return p.plain(); }, nullptr},
      {"singleton registered by its constructor", [](const Probes& p) -> const void* { return p.inter(); },
       &registered},
      {"function-local static of an inline function",
       [](const Probes& p) -> const void* { return p.localStatic(); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const void* first = c.object(Side(0));
    ASSERT_NE(first, nullptr);
    if (c.expected) EXPECT_EQ(first, c.expected);
    for (int i = 1; i < kSides; ++i) EXPECT_EQ(c.object(Side(i)), first) << Side(i).library;
  }
  // A write through one copy is read through the others.
  *Side(0).localStatic() = 42;
  EXPECT_EQ(*Side(1).localStatic(), 42);
  EXPECT_EQ(*Side(2).localStatic(), 42);
}

TEST(CrossLibraryTest, TypesCrossLibraries) {
  for (int from = 0; from < kSides; ++from) {
    for (int to = 0; to < kSides; ++to) {
      if (from == to) continue;
      const Probes& maker = Side(from);
      const Probes& reader = Side(to);
      SCOPED_TRACE(std::string(maker.library) + " to " + reader.library);
      EXPECT_TRUE(maker.derivedType() == reader.derivedType());
      std::unique_ptr<linkage::ProbeBase> made(maker.makeDerived());
      EXPECT_TRUE(reader.isDerived(*made));
      EXPECT_EQ(made->Kind(), 1);
      linkage::ProbeBase plain;
      EXPECT_FALSE(reader.isDerived(plain));
      EXPECT_TRUE(reader.catchesProbeError(maker.throwError));
    }
  }
}

TEST(CrossLibraryTest, EventHandlerOfOneLibrarySeesPublishesOfAnother) {
  // Registered under the base class in A; B publishes the derived class, whose
  // chain of bases B walks through its own copy of the event's type statics.
  Side(0).countEvents();
  linkage::ProbeSubEvent event;
  Side(1).publishSubEvent(event);
  EXPECT_EQ(event.seen, 1);
  Side(2).publishSubEvent(event);
  EXPECT_EQ(event.seen, 2);
  // Removed by function in the library that added it.
  Side(0).stopCounting();
  Side(1).publishSubEvent(event);
  EXPECT_EQ(event.seen, 2);
}

}  // namespace
