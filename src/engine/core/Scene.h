#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and the root objects created in it. Scenes belong to
// the engine; a scene pointer is valid until the scene is unloaded.
class Scene {
 public:
  Scene(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  // In creation order.
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class Engine;
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

  std::string name_;
  int handle_;
  bool loaded_ = true;
};

}  // namespace engine
