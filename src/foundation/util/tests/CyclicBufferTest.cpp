/*
 * Tests the fixed-size ring buffer through filling, wrapping and clearing, then the event recorder
 * that stores its marks in such a buffer. The ring tests each build their own buffer, while the
 * recorder's buffer is shared by the process and has to be cleared around its test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/util/helpers/CyclicBuffer.h"
#include "foundation/util/events/FlowGraph.h"

namespace {

using Framework::Utils::CyclicBuffer;

TEST(CyclicBufferTest, KeepsTheLastCapacityElementsOldestFirst) {
  CyclicBuffer<int> buffer(256);
  // 300 adds into 256 places overwrite the first 44 values, so index 0 moves on to 45.
  for (int i = 1; i <= 300; ++i) buffer.Add(i);
  EXPECT_EQ(buffer.Capacity(), 256);
  EXPECT_EQ(buffer.Length(), 256);
  // PermanentCount goes on counting past the capacity, whereas Length stops at it.
  EXPECT_EQ(buffer.PermanentCount(), 300u);
  EXPECT_EQ(buffer[0], 45);  // the 45th added
  EXPECT_EQ(buffer[255], 300);
  // Indexes wrap at the capacity and are not checked against the length.
  EXPECT_EQ(buffer[256], 45);
  EXPECT_THROW(buffer[-1], std::out_of_range);
}

TEST(CyclicBufferTest, BeforeFullAndAfterClear) {
  CyclicBuffer<int> buffer(4);
  buffer.Add(10);
  buffer.Add(11);
  EXPECT_EQ(buffer.Length(), 2);
  EXPECT_EQ(buffer[0], 10);
  EXPECT_EQ(buffer[1], 11);
  buffer.Clear();
  EXPECT_EQ(buffer.Length(), 0);
  EXPECT_EQ(buffer.PermanentCount(), 0u);
  // The array keeps what it held; a new Add starts at the front again.
  EXPECT_EQ(buffer[1], 11);
  buffer.Add(20);
  EXPECT_EQ(buffer[0], 20);
}

TEST(CyclicBufferTest, ManyWrapsStayInsideTheArray) {
  CyclicBuffer<int> buffer(3);
  for (int i = 0; i < 100000; ++i) buffer.Add(i);
  // The values run from 0 to 99999, so the last three kept are 99997, 99998 and 99999.
  EXPECT_EQ(buffer[0], 99997);
  EXPECT_EQ(buffer[2], 99999);
}

TEST(CyclicBufferTest, RefusesACapacityBelowOne) {
  EXPECT_THROW(CyclicBuffer<int>(0), std::invalid_argument);
  EXPECT_THROW(CyclicBuffer<int>(-5), std::invalid_argument);
}

TEST(FlowGraphTest, RecordsBeginAndEndMarks) {
  using namespace Framework::FlowGraphTool;
  // Marks recorded earlier in this process would otherwise shift the indexes checked below.
  FlowGraph::ClearBuffer();
  FlowGraph::BeginEvent("LoadEpisode");
  FlowGraph::EndEvent("LoadEpisode");
  auto& buffer = FlowGraph::GetBuffer();
  EXPECT_EQ(buffer.Capacity(), FlowGraph::BUFFER_CAPACITY);
  // Stops the test here on a wrong length, since indexing does not check against the length and
  // would read stale elements.
  ASSERT_EQ(buffer.Length(), 2);
  EXPECT_EQ(buffer[0].Type, EventType::BEGIN);
  EXPECT_EQ(buffer[1].Type, EventType::END);
  EXPECT_EQ(buffer[1].Name, "LoadEpisode");
  FlowGraph::ClearBuffer();
  EXPECT_EQ(FlowGraph::GetBuffer().Length(), 0);
}

}  // namespace
