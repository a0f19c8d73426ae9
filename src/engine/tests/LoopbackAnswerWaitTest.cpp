// The test frames' wait for a loopback server's answer.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/tests/HttpTestServer.h"
#include "engine/tests/LoopbackAnswerWait.h"

namespace engine::test {
namespace {

using namespace std::chrono_literals;
using net::test::LoopbackServer;

// Holds the server's answers until opened.
class Gate {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return open_; });
  }
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

struct Served {
  explicit Served(Gate& gate) {
    server->Get("/held", [&gate](const httplib::Request&, httplib::Response& res) {
      gate.Wait();
      res.set_content("late", "text/plain");
    });
    server.Start();
  }
  // Sends one request; its completions are counted.
  void Send(net::CurlHttpClient& curl) {
    net::HttpRequestInfo info;
    info.url = server.Url("/held");
    net::HttpCallbacks callbacks;
    callbacks.onComplete = [this](const net::HttpResult& result) {
      ++completions;
      failed = result.isNetworkError;
    };
    curl.Send(std::move(info), std::move(callbacks));
  }
  LoopbackServer server;
  int completions = 0;
  bool failed = false;
};

TEST(LoopbackAnswerWaitTest, AFrameWithARequestInFlightEndsOnlyOnceTheAnswerIsIn) {
  Gate gate;
  Served served(gate);
  net::CurlHttpClient curl;
  served.Send(curl);
  // The server answers well after the few milliseconds a frame waited before.
  std::thread opener([&gate] {
    std::this_thread::sleep_for(300ms);
    gate.Open();
  });
  LoopbackAnswerWait answers;
  answers.AfterTick(curl);
  opener.join();
  EXPECT_EQ(served.completions, 1);
  EXPECT_FALSE(served.failed);
  EXPECT_EQ(curl.PendingCount(), 0u);
}

// A server that never answers costs the limit once, not once per frame, so
// the client's own time-out can still end the request.
TEST(LoopbackAnswerWaitTest, ASilentServerIsWaitedForOnlyUpToTheLimit) {
  Gate gate;
  Served served(gate);
  net::CurlHttpClient curl;
  served.Send(curl);
  LoopbackAnswerWait answers(1000ms);
  auto start = std::chrono::steady_clock::now();
  answers.AfterTick(curl);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 1000ms);
  EXPECT_EQ(served.completions, 0);
  EXPECT_EQ(curl.PendingCount(), 1u);

  start = std::chrono::steady_clock::now();
  answers.AfterTick(curl);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms) << "waited a second time";
  EXPECT_EQ(served.completions, 0);

  // Once the silence is broken, frames wait again.
  gate.Open();
  ASSERT_TRUE(net::test::RunUntilIdle(curl));
  EXPECT_EQ(served.completions, 1);
  answers.AfterTick(curl);
  served.Send(curl);
  answers.AfterTick(curl);
  EXPECT_EQ(served.completions, 2);
}

}  // namespace
}  // namespace engine::test
