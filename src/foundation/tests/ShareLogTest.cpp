/*
 * Drives the shared logger instance with sinks that record, throw or log again, each installed
 * through Init. The recording sinks prefix a line with a level letter, so one comparison checks
 * both the text and the method that received it. Since the instance outlives a test, the fixture
 * takes the sink out afterwards. The last test writes from several threads at once and looks for
 * lost or damaged lines.
 */
#include "foundation/base/ShareLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Kestrix::BaseGame::IShareLogDelegate;
using Kestrix::BaseGame::ShareLog;

namespace {

// Deliberately unlocked: ShareLog must serialize the calls.
struct RecordingSink : IShareLogDelegate {
  std::vector<std::string> lines;
  void Debug(const std::string& c) override { lines.push_back("D|" + c); }
  void Warn(const std::string& c) override { lines.push_back("W|" + c); }
  void Error(const std::string& c) override { lines.push_back("E|" + c); }
};

struct ThrowingSink : IShareLogDelegate {
  void Debug(const std::string&) override { throw std::runtime_error("sink down"); }
  // An int is not a std::exception, so a handler for that class alone would let this one through
  // to the caller.
  void Warn(const std::string&) override { throw 7; }
  void Error(const std::string&) override { throw std::bad_alloc(); }
};

// Logs from inside a call, as a sink reporting its own trouble would.
struct ReentrantSink : RecordingSink {
  void Warn(const std::string& c) override {
    // The outer line is stored before the nested call, which gives the order W|w, D|nested w. The
    // nested call comes in on the same thread while Warn is still running, so a plain mutex held
    // across the sink call would lock itself out.
    RecordingSink::Warn(c);
    ShareLog::Instance().Debug("nested " + c);
  }
};

class ShareLogTest : public ::testing::Test {
 protected:
  void TearDown() override { ShareLog::Instance().Init(nullptr); }
};

}  // namespace

TEST_F(ShareLogTest, EachLevelReachesItsMethodUnchanged) {
  auto sink = std::make_shared<RecordingSink>();
  ShareLog::Instance().Init(sink);
  ShareLog::Instance().Debug("plain");
  ShareLog::Instance().Warn("");
  // Braces, non-ASCII bytes and a newline have to arrive untouched; a message treated as a format
  // string would stumble over {0}.
  ShareLog::Instance().Error("{0} caf\xc3\xa9\nsecond line");
  EXPECT_EQ(sink->lines, (std::vector<std::string>{"D|plain", "W|", "E|{0} caf\xc3\xa9\nsecond line"}));
}

TEST_F(ShareLogTest, InitReplacesAndNullRemovesTheSink) {
  auto first = std::make_shared<RecordingSink>();
  auto second = std::make_shared<RecordingSink>();
  ShareLog::Instance().Init(first);
  ShareLog::Instance().Debug("a");
  ShareLog::Instance().Init(second);
  ShareLog::Instance().Debug("b");
  ShareLog::Instance().Init(nullptr);
  ShareLog::Instance().Debug("dropped");
  EXPECT_EQ(first->lines, std::vector<std::string>{"D|a"});
  EXPECT_EQ(second->lines, std::vector<std::string>{"D|b"});
}

TEST_F(ShareLogTest, NeverThrowsToTheCaller) {
  ShareLog::Instance().Init(std::make_shared<ThrowingSink>());
  EXPECT_NO_THROW(ShareLog::Instance().Debug("x"));
  EXPECT_NO_THROW(ShareLog::Instance().Warn("x"));
  EXPECT_NO_THROW(ShareLog::Instance().Error("x"));

  auto reentrant = std::make_shared<ReentrantSink>();
  ShareLog::Instance().Init(reentrant);
  ShareLog::Instance().Warn("w");
  EXPECT_EQ(reentrant->lines, (std::vector<std::string>{"W|w", "D|nested w"}));
}

TEST_F(ShareLogTest, ConcurrentCallersLoseNoLine) {
  constexpr int kThreads = 8;
  constexpr int kLines = 20000;
  auto sink = std::make_shared<RecordingSink>();
  ShareLog::Instance().Init(sink);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        std::string line = std::to_string(t) + ":" + std::to_string(i);
        // The remainder picks the level, so i = 4 goes to Warn. The expected list below has to use
        // the same rule.
        switch (i % 3) {
          case 0: ShareLog::Instance().Debug(line); break;
          case 1: ShareLog::Instance().Warn(line); break;
          default: ShareLog::Instance().Error(line); break;
        }
      }
    });
  }
  // The sink has no lock of its own, so its lines may be read only once the writers have finished.
  for (auto& thread : threads) thread.join();

  std::vector<std::string> expected;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kLines; ++i)
      expected.push_back(std::string(i % 3 == 0 ? "D|" : i % 3 == 1 ? "W|" : "E|") + std::to_string(t) + ":" +
                         std::to_string(i));
  std::vector<std::string> got = sink->lines;
  // Threads interleave freely, so both lists are sorted first. A lost, doubled or torn line among
  // the 160000 still makes them differ.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}
