#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tween/Tweenf.h"

// Counts every allocation of the test program, to show that looking an easing
// up again allocates nothing: the UI animations look theirs up every frame.
namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(LookupAllocationTest, LookupsAfterTheFirstDoNotAllocate) {
  for (int kind = -1; kind <= 25; ++kind) {
    for (bool clamped : {true, false}) Tweenf::GetTweenFunction(static_cast<TweenfType>(kind), clamped);
  }
  long before = allocations.load();
  float sum = 0;
  for (int round = 0; round < 10; ++round) {
    for (int kind = -1; kind <= 25; ++kind) {
      for (bool clamped : {true, false}) {
        Tweenf::TweenFunc f = Tweenf::GetTweenFunction(static_cast<TweenfType>(kind), clamped);
        sum += f(0, 1, 0.5f);
      }
    }
  }
  EXPECT_EQ(allocations.load(), before);
  EXPECT_GT(sum, 0);
}

}  // namespace
