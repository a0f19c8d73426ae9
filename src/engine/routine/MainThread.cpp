/*
 * Keeps a pointer to the attached queue and the id of the thread that attached it, both under one
 * mutex, so any thread can post or ask whether it is the main one.
 */
#include "engine/routine/MainThread.h"

#include <mutex>
#include <thread>
#include <utility>

#include "engine/routine/MainThreadQueue.h"

namespace engine {

namespace {
// Held while posting, so an engine cannot go away under a worker's Post.
std::mutex g_mutex;
MainThreadQueue* g_queue = nullptr;
std::thread::id g_mainThread;
}  // namespace

bool MainThread::Post(std::function<void()> task, double delaySeconds) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_queue) return false;
  g_queue->Post(std::move(task), delaySeconds);
  return true;
}

bool MainThread::IsMainThread() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_queue && std::this_thread::get_id() == g_mainThread;
}

void MainThread::Attach(MainThreadQueue* queue) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_queue = queue;
  // Whichever thread calls Attach counts as the main thread from here on.
  g_mainThread = std::this_thread::get_id();
}

void MainThread::Detach(MainThreadQueue* queue) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Detaching a queue that has since been replaced leaves the newer one in place.
  if (g_queue == queue) g_queue = nullptr;
}

}  // namespace engine
