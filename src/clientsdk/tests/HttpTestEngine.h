/*
 * Gives transport tests an engine whose time moves only by frames, and a capture of its log. A
 * test starts a request on the client, answers it on the fake, and runs frames so that the poll in
 * the input phase delivers the completion.
 */
#pragma once
// An engine on a virtual clock with the fake HTTP client polled in every
// frame's input phase, and one HttpClient component in the scene.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientsdk/transport/HttpClient.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/time/VirtualClock.h"

namespace SdkTest {

// The engine's log lines while it lives.
class EngineLogCapture {
 public:
  explicit EngineLogCapture(engine::LogLevel least = engine::LogLevel::Debug) {
    // The listener holds this, so the destructor has to remove it before the captured lines go
    // away.
    id = engine::Log::AddListener(
        [this](engine::LogLevel level, std::string_view message, std::string_view) {
          std::lock_guard<std::mutex> lock(mutex);
          lines.push_back({level, std::string(message)});
        },
        least);
  }
  ~EngineLogCapture() { engine::Log::RemoveListener(id); }
  int Count(engine::LogLevel level, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    // Matches the whole line and the level; Mentions takes any part at any level.
    for (const auto& line : lines) n += line.first == level && line.second == text;
    return n;
  }
  bool Mentions(const std::string& part) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& line : lines) {
      if (line.second.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::pair<engine::LogLevel, std::string>> lines;

 private:
  int id;
  std::mutex mutex;
};

struct HttpTestEngine {
  explicit HttpTestEngine(bool withHttpClient = true) {
    // Each frame is 0.1 s, so ten frames make a second. The engine owns the clock, and the raw
    // pointer kept here is valid as long as runtime is.
    auto owned = std::make_unique<engine::VirtualClock>(0.1);
    clock = owned.get();
    runtime = std::make_unique<engine::Engine>(std::move(owned));
    // Holds a plain pointer, so the hook does not own the fake. That works because fake is
    // declared before runtime and is destroyed after it.
    runtime->onInput.Add([f = fake.get()] { f->Poll(); });
    if (withHttpClient) {
      client = engine::GameObject::Create("HttpClient")->AddComponent<Kestrix::ClientSDK::HttpClient>(fake);
    }
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->Tick();
  }

  std::shared_ptr<engine::net::FakeHttpClient> fake = std::make_shared<engine::net::FakeHttpClient>();
  engine::VirtualClock* clock = nullptr;
  std::unique_ptr<engine::Engine> runtime;
  // Owned by the scene; null when the engine was made without a client.
  Kestrix::ClientSDK::HttpClient* client = nullptr;
};

}  // namespace SdkTest
