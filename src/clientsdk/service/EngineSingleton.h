#pragma once
#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"

namespace Kestrix::ClientSDK {

// Base of the SDK's scene singletons. Instance finds the start scene's
// component of class T and keeps it across scene loads; it never creates one.
// The lock guards finding and recording only: the exception-trap reporter asks
// for its instance from the engine's threaded log.
template <class T>
class EngineSingleton : public engine::Component {
 public:
  // None when the scenes hold no T, or after application quit.
  static T* Instance() {
    if (instanceShuttingDown) {
      engine::Log::Warning("[EngineSingleton] Instance '" + TypeName() + "' already destroyed. Returning null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(instanceLock);
    if (!instance && engine::Engine::TryCurrent() != nullptr) {
      T* found = engine::Object::FindObjectOfType<T>();
      if (found != nullptr) Record(found);
    }
    return instance.Get();
  }

  static bool IsShuttingDown() { return instanceShuttingDown; }

  bool autoDeleteDuplicatedInstance = true;

 protected:
  EngineSingleton() = default;
  EngineSingleton(const EngineSingleton&) = default;

  virtual void OnEngineAwake() {}
  virtual void OnEngineUpdate() {}
  virtual void OnEngineApplicationQuit() {}

  void Awake() override {
    bool first = false;
    {
      std::lock_guard<std::recursive_mutex> lock(instanceLock);
      // A component waking in a new run ends the previous run's shutdown.
      instanceShuttingDown = false;
      T* self = static_cast<T*>(this);
      if (!instance) {
        // The waking component is the instance, not whichever one a search meets first.
        Record(self);
        first = true;
      } else if (instance.Get() == self) {
        first = true;  // found by Instance before it woke
      } else if (autoDeleteDuplicatedInstance) {
        engine::Log::Warning("[EngineSingleton] Instance '" + TypeName() + "' destroy Duplicated");
        engine::Object::Destroy(gameObject());
      }
    }
    if (first) OnEngineAwake();
  }

  void Update() override { OnEngineUpdate(); }

  void OnApplicationQuit() override {
    OnEngineApplicationQuit();
    instanceShuttingDown = true;
  }

 private:
  static void Record(T* found) {
    engine::Log::Info("[EngineSingleton] Instance '" + TypeName() + "' founded");
    instance = engine::Handle<T>(found);
    engine::Object::DontDestroyOnLoad(found->gameObject());
  }

  static std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
  }

  static inline engine::Handle<T> instance;
  static inline std::recursive_mutex instanceLock;
  static inline std::atomic<bool> instanceShuttingDown{false};
};

}  // namespace Kestrix::ClientSDK
