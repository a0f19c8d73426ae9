/*
 * Passes four moments of the object's life to Handle, which compares each with playEvent and
 * stopEvent; if both name the same moment, the play comes first.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Vantorel::Audio {

// Plays (and for music, stops) a sound at moments of its object's life.
class EngineAudioEmitter : public engine::Component {
 public:
  enum class EmitterGameEvent { None = 0, ObjectStart = 1, ObjectDestroy = 2, ObjectEnable = 3, ObjectDisable = 4 };

  std::string evtName;
  bool isSFX = false;
  EmitterGameEvent playEvent = EmitterGameEvent::None;
  // Has no effect while isSFX is set.
  EmitterGameEvent stopEvent = EmitterGameEvent::None;

 protected:
  void Start() override { Handle(EmitterGameEvent::ObjectStart); }
  void OnDestroy() override { Handle(EmitterGameEvent::ObjectDestroy); }
  void OnEnable() override { Handle(EmitterGameEvent::ObjectEnable); }
  void OnDisable() override { Handle(EmitterGameEvent::ObjectDisable); }

 private:
  // Returns at once for None, so a field left at None never matches.
  void Handle(EmitterGameEvent moment);
};

}  // namespace Vantorel::Audio
