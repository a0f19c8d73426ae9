#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectsByType.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/MainThreadQueue.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameClock.h"

namespace engine {

class AudioSystem;
class CloneMap;
class Component;
class GameObject;
class Object;
class Scene;
class Transform;

// The running engine: its objects and scenes, routines, main-thread queue and
// clock. One runs at a time; the static facades (GameObject::Create, Time,
// SceneManager, MainThread, ...) reach it. Tests and the headless game drive
// frames with Tick; a window calls Tick once per displayed frame.
//
// One frame: the input phase (onInput), due main-thread tasks, Start of newly
// enabled components, Update, routines, LateUpdate, and the end of the frame:
// deferred destroys, scene loads and unloads, then onEndOfFrame. Last, the audio
// system renders the sound the frame's state calls for.
class Engine {
 public:
  // Without a clock, a virtual clock of 60 frames per second.
  explicit Engine(std::unique_ptr<Clock> clock = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Throws std::logic_error when no engine runs.
  static Engine& Current();
  static Engine* TryCurrent();

  void Tick();
  // Sends OnApplicationQuit, saves the preference store, then destroys every
  // object (OnDisable, OnDestroy) and routine. Later Ticks do nothing. The
  // destructor quits when this was not called.
  void Quit();
  bool isQuitting() const { return quitting_; }

  Event<> onInput;
  Event<> onEndOfFrame;

  FrameClock& frameClock() { return frameClock_; }
  Clock& clock() { return frameClock_.clock(); }
  RoutineScheduler& routines() { return routines_; }
  MainThreadQueue& mainThreadQueue() { return mainThreadQueue_; }
  AudioSystem& audio() { return *audio_; }

 private:
  friend class Component;
  friend class GameObject;
  friend class Object;
  friend class Scene;
  friend class SceneManager;
  friend class Transform;

  // The components a frame pass calls, in the order they were added; null where
  // one left. Each keeps beside it whether it runs now (started, active and
  // enabled), so a pass over many sleeping components does not visit each one.
  struct FramePass {
    struct Item {
      Component* component;
      bool runs;
    };
    std::vector<Item> items;
    size_t holes = 0;
    void Add(Component* c, int& slot);
    void Remove(const Component* c, int& slot);
    void SetRuns(const Component* c, int slot, bool runs);
    void Compact(int Component::*slot);
    void Clear(int Component::*slot);
  };

  struct SceneRequest {
    bool load;
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
  };

  // Objects and their hooks.
  GameObject* NewObject(std::string name, bool isTemplate);
  Component* Attach(GameObject* object, std::unique_ptr<Component> component, bool isTransform);
  void InstallTransform(GameObject* object, std::unique_ptr<Transform> transform,
                        bool takePlacement);
  // Brings a component's hooks in line with its state: Awake, OnEnable or OnDisable.
  void Refresh(Component* component);
  // Recomputes the active flags below root and runs the hooks that changed.
  void HierarchyChanged(GameObject* root);
  void Link(Transform* child, Transform* parent);
  void SetSceneOfTree(GameObject* root, Scene* scene);
  void DestroyLater(Object* object);
  void DestroyNow(Object* object);
  void DestroyObjectNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void KeepAcrossLoads(GameObject* object);
  GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays,
                          const Component* counterpartOf, Component** counterpart);
  GameObject* CopyTree(const GameObject* original, bool isTemplate, CloneMap& map,
                       std::vector<Component*>& copies, std::vector<Handle<GameObject>>& created);
  const std::vector<ObjectsByType::Match>& ComponentsOfType(std::type_index type, ObjectsByType::Cast cast);
  static bool Findable(const Component* c, bool includeInactive);
  void CallHook(Component* component, void (Component::*hook)(), const char* hookName);
  // Tells the frame passes a change of the component's started or enabled state.
  void PassStateChanged(const Component* component);
  // While suspended, new components wait to awake; scene builds and copies use it
  // so a whole tree exists before its first Awake.
  void SuspendAwake() { ++awakeSuspended_; }
  void ResumeAwake();

  // Scenes.
  std::shared_ptr<AsyncOperation> RequestScene(bool load, const std::string& name,
                                               LoadSceneMode mode);
  void RunSceneRequest(const SceneRequest& request);
  void UnloadSceneNow(Scene* scene);
  std::vector<Handle<GameObject>> RootsOf(const Scene* scene) const;

  // Frame phases.
  void RunStarts();
  void RunFramePass(FramePass& pass, void (Component::*hook)(), const char* hookName);
  void EndOfFrame();
  void InvokeEvent(Event<>& event, const char* what);
  void Teardown();

  FrameClock frameClock_;
  RoutineScheduler routines_;
  MainThreadQueue mainThreadQueue_;
  std::unique_ptr<AudioSystem> audio_;  // outlives the objects, whose sources it knows

  std::vector<std::unique_ptr<GameObject>> objects_;  // in creation order
  ObjectsByType objectsByType_;                       // renewed when components come or go
  FramePass updatePass_;
  FramePass lateUpdatePass_;
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<Component>> pendingAwake_;
  std::vector<Handle<Object>> pendingDestroy_;
  int awakeSuspended_ = 0;

  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, in load order
  std::unique_ptr<Scene> keptScene_;            // objects kept across loads
  Scene* activeScene_ = nullptr;
  Scene* buildingScene_ = nullptr;
  std::vector<SceneRequest> sceneRequests_;
  int nextSceneHandle_ = 1;
  bool quitting_ = false;
};

}  // namespace engine
