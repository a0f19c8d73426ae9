#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

// Named scenes, each built by a registered builder that creates its objects.
// Loads and unloads take effect at the end of the current frame (or of the next
// frame, when asked between frames), never inside the call, so a routine of an
// object in the scene being replaced is not destroyed under its own feet.
class SceneManager {
 public:
  // Objects the builder creates go into the new scene; their Awake and OnEnable
  // run after the builder returns, in creation order.
  using Builder = std::function<void(Scene& scene)>;

  // Process-wide; a second registration of a name replaces the first.
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);

  // Single unloads every loaded scene (objects kept across loads stay) and makes
  // the new scene active; Additive adds it and leaves the active scene as it is.
  // An unregistered name is refused with an error logged.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
    LoadSceneAsync(name, mode);
  }
  // Unloads the first loaded scene of the name. The last loaded scene cannot be unloaded.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  static Scene* GetActiveScene();
  // False unless the scene is loaded.
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(const std::string& name);
  static int sceneCount();
  static Scene* GetSceneAt(int index);

 private:
  friend class Engine;
  // Empty when the name is not registered.
  static Builder BuilderOf(const std::string& name);
};

}  // namespace engine
