/*
 * Gives tests a temporary folder, a capture of log lines, and a component that writes its hooks to
 * one shared list. TempDir and LogCapture work by scope: the constructor sets up and the
 * destructor undoes it.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/device/Log.h"

namespace engine::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Collects what is logged while it lives.
class LogCapture {
 public:
  LogCapture() {
    // The listener holds this, so the destructor has to remove it. The views are copied into
    // strings because they need not outlive the call.
    id_ = Log::AddListener([this](LogLevel level, std::string_view message, std::string_view where) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back({level, std::string(message), std::string(where)});
    });
  }
  ~LogCapture() { Log::RemoveListener(id_); }

  struct Line {
    LogLevel level;
    std::string message;
    std::string where;
  };
  std::vector<Line> lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  bool Contains(LogLevel level, const std::string& part) {
    // Searches a copy, so the lock is not held during the search.
    for (const auto& line : lines()) {
      if (line.level == level && line.message.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  int id_;
  std::mutex mutex_;
  std::vector<Line> lines_;
};

// Records "<object name>.<hook>" for every hook it receives.
inline std::vector<std::string>& HookLog() {
  // One list for the whole program, as the function is inline; it is not locked and keeps its
  // entries until a test clears it.
  static std::vector<std::string> log;
  return log;
}

class Probe : public Component {
 protected:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationQuit() override { Record("OnApplicationQuit"); }

 private:
  void Record(const char* hook) { HookLog().push_back(name() + "." + hook); }
};

// Marks a frame boundary in the hook log, then runs the frame.
inline void Frame(Engine& engine) {
  HookLog().push_back("--");
  engine.Tick();
}

}  // namespace engine::test
