#pragma once
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "game/shell/GameEvent.h"

namespace Lanternfall {

// Plays a sound effect for the game events it lists, heard on the event bus while
// it is enabled. An event matches by its three numbers.
class GameEventAudioPlayer : public engine::Component {
 public:
  struct Data {
    GameEvent evt;
    std::string sfx;
  };
  using Key = std::tuple<int32_t, int32_t, int32_t>;

  std::vector<Data> events;
  std::map<Key, std::string> eventDic;

  void OnGameEvent(const void* sender, GameEvent& event);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Lanternfall
