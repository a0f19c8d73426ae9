/*
 * Tests that a pool runs submitted jobs on its threads and reports their outcome through the
 * shared job handle. They cover exceptions carried back to the caller, a coroutine that waits for
 * a job across engine ticks, and the two ways to drain the pool: destroying it and WaitIdle.
 * Results are read only after one of these waits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/routine/RoutineHost.h"
#include "engine/worker/WorkerPool.h"

TEST(WorkerPool, ErrorsAreCarriedBack) {
  engine::WorkerPool pool(2);
  int value = 0;
  auto ok = pool.Submit([&] { value = 42; });
  auto failing = pool.Submit([] { throw std::runtime_error("disk full"); });
  ok->Wait();
  failing->Wait();
  EXPECT_EQ(value, 42);  // the release/acquire pair makes the write visible
  EXPECT_EQ(ok->error(), nullptr);
  ASSERT_NE(failing->error(), nullptr);
  try {
    std::rethrow_exception(failing->error());
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "disk full");
  }
}

TEST(WorkerPool, RoutineWaitsForAJob) {
  engine::Engine runtime;
  engine::RoutineHost host;
  engine::WorkerPool pool(1);
  std::atomic<bool> release{false};
  std::vector<std::string> steps;
  auto job = pool.Submit([&] {
    while (!release.load()) std::this_thread::yield();
  });
  // The lambda captures nothing because it is a temporary that dies after this statement, while
  // the coroutine lives on. Parameters are kept in the coroutine's frame, so the job handle is
  // held there by value; steps is a reference and has to outlive the routine.
  host.StartRoutine([](std::shared_ptr<engine::WorkerJob> job, std::vector<std::string>& steps) -> engine::Routine {
    steps.push_back("waiting");
    co_await job;
    steps.push_back(job->error() ? "failed" : "done");
  }(job, steps));
  // The job is still spinning on the flag, so ticking must not carry the routine past its
  // co_await.
  runtime.Tick();
  runtime.Tick();
  EXPECT_EQ(steps, (std::vector<std::string>{"waiting"}));
  release = true;
  // Waiting first makes sure the job has ended, so a single tick is enough to resume the routine.
  job->Wait();
  runtime.Tick();
  EXPECT_EQ(steps, (std::vector<std::string>{"waiting", "done"}));
}

TEST(WorkerPool, DestructionFinishesSubmittedJobs) {
  std::atomic<int> count{0};
  std::vector<std::shared_ptr<engine::WorkerJob>> jobs;
  {
    engine::WorkerPool pool(2);
    // Twenty jobs on two threads will usually leave some queued when the scope ends, and the
    // destructor has to run those too.
    for (int i = 0; i < 20; ++i) jobs.push_back(pool.Submit([&] { ++count; }));
  }
  EXPECT_EQ(count.load(), 20);
  for (const auto& job : jobs) EXPECT_TRUE(job->isDone());
}

TEST(WorkerPool, WaitIdleReturnsOnceQueuedAndRunningJobsHaveEnded) {
  engine::WorkerPool pool(2);
  pool.WaitIdle();  // nothing submitted: at once
  std::atomic<int> count{0};
  std::vector<std::shared_ptr<engine::WorkerJob>> jobs;
  for (int i = 0; i < 12; ++i)
    jobs.push_back(pool.Submit([&] {
      // The short sleep keeps jobs queued and running while WaitIdle is called.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ++count;
    }));
  // A job that throws has to count as ended too, or WaitIdle would hang.
  jobs.push_back(pool.Submit([] { throw std::runtime_error("late"); }));
  pool.WaitIdle();
  EXPECT_EQ(count.load(), 12);
  for (const auto& job : jobs) EXPECT_TRUE(job->isDone());
  EXPECT_NE(jobs.back()->error(), nullptr);
}
