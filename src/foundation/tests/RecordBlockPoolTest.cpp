// Records made by the registry come from blocks kept per thread. A record
// made in one thread may be freed in another, or while its thread ends; a
// block handed out again is a new record with its constructed values.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RecordTestModel.h"
#include "foundation/records/RecordBlockPool.h"
#include "foundation/records/SerializableDataLibrary.h"

using namespace Kestrix::BaseGame;

namespace {

std::shared_ptr<rt::SwitchEpisode> Read(const SerializableDataLibrary& lib, const std::string& text) {
  std::shared_ptr<SerializableDataBase> record;
  lib.SerializeFromJsonString(text, typeid(rt::SwitchEpisode), record);
  return std::dynamic_pointer_cast<rt::SwitchEpisode>(record);
}

TEST(RecordBlockPoolTest, ARecordMadeAgainHasItsConstructedValues) {
  SerializableDataLibrary lib{rt::BatchDeclarations(), false};
  auto first = Read(lib, R"({"season":7,"episode":9,"protocol_version":"changed"})");
  ASSERT_TRUE(first);
  first.reset();
  // Only the season is read: the rest must be as constructed, not as left.
  auto again = Read(lib, R"({"season":2})");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->season, 2);
  EXPECT_EQ(again->episode, 0);
  EXPECT_EQ(again->protocol_version, std::string("default"));
}

TEST(RecordBlockPoolTest, RecordsCrossThreadsBothWays) {
  SerializableDataLibrary lib{rt::BatchDeclarations(), false};
  // Made in a worker that ends, freed here.
  std::vector<std::shared_ptr<rt::SwitchEpisode>> fromWorker;
  std::thread([&] {
    for (int i = 0; i < 500; ++i) fromWorker.push_back(Read(lib, R"({"season":)" + std::to_string(i) + "}"));
  }).join();
  for (int i = 0; i < 500; ++i) ASSERT_EQ(fromWorker[i]->season, i);
  fromWorker.clear();
  // Made here, freed in a worker, some of them only as the worker ends.
  std::vector<std::shared_ptr<rt::SwitchEpisode>> toWorker;
  for (int i = 0; i < 500; ++i) toWorker.push_back(Read(lib, R"({"episode":)" + std::to_string(i) + "}"));
  std::thread([kept = std::move(toWorker)]() mutable {
    static thread_local std::vector<std::shared_ptr<rt::SwitchEpisode>> atExit;
    atExit.assign(kept.begin() + 250, kept.end());
    kept.resize(250);
    kept.clear();
  }).join();
  // Blocks of every size, past what a thread keeps, come and go whole.
  std::vector<std::pair<void*, size_t>> blocks;
  for (size_t round = 0; round < 2; ++round) {
    for (size_t n = 1; n <= RecordBlockPool::kLargest; n += 7) {
      for (int k = 0; k < 512; ++k) {
        void* p = RecordBlockPool::Take(n);
        std::memset(p, 0x5A, n);
        blocks.emplace_back(p, n);
      }
    }
    for (auto [p, n] : blocks) RecordBlockPool::Give(p, n);
    blocks.clear();
  }
  auto after = Read(lib, R"({"season":3})");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->season, 3);
}

}  // namespace
