/*
 * Keeps a mutex-guarded registry of scene builders by name and answers queries about loaded scenes
 * from the current Engine's list. Loading and unloading are only requested here, through the same
 * engine call with a different flag. The mutex covers the registry alone, not the scene list.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Filled by start-up code, possibly from static initializers of several libraries.
std::mutex g_mutex;
// A function-local static is constructed on first use, so a static initializer in another source
// file can register before this file's own globals would have been set up.
std::map<std::string, SceneManager::Builder>& Builders() {
  static std::map<std::string, SceneManager::Builder> builders;
  return builders;
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Builders()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Builders().count(name) != 0;
}

// Answers a copy, so the builder can be run after the lock is released; the mutex is not
// recursive, and a builder that called Register under it would deadlock.
SceneManager::Builder SceneManager::BuilderOf(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Builders().find(name);
  return it == Builders().end() ? Builder() : it->second;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  return Engine::Current().RequestScene(true, name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  return Engine::Current().RequestScene(false, name, LoadSceneMode::Single);
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene_; }

// The pointer is only compared with the loaded scenes, not dereferenced, so null simply gives
// false.
bool SceneManager::SetActiveScene(Scene* scene) {
  Engine& engine = Engine::Current();
  for (const auto& s : engine.scenes_) {
    if (s.get() == scene) {
      engine.activeScene_ = scene;
      return true;
    }
  }
  return false;
}

// Several loaded scenes may carry one name; the earliest in the engine's list is answered.
Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (const auto& s : Engine::Current().scenes_) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().scenes_.size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& scenes = Engine::Current().scenes_;
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[index].get();
}

}  // namespace engine
