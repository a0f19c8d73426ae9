#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/login/ChangeProfileNameDTO.h"
#include "foundation/login/PlayerPreferenceDTO.h"
#include "foundation/login/PlayerProfileDTO.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class GameConfigResponseDTO;
class LiveEventsResponseDTO;

// The "result" of the login reply's first response.
class LoginResponseDTO : public SerializableDataBase {
 public:
  std::shared_ptr<Kestrix::BaseGame::PlayerProfileDTO> PlayerProfileDTO;        // "player_profile_dto"
  std::shared_ptr<GameConfigResponseDTO> ConfigResponseDTO;                     // "config_response_dto"
  std::shared_ptr<LiveEventsResponseDTO> LiveEventsDTO;                         // "live_event_dto"
  std::shared_ptr<PlayerPreferenceDTO> Preference;                              // "preference"
  Nullable<std::string> SessionId;                                              // "session_id"
  Nullable<std::string> ProfileName;                                            // "profile_name"
  std::shared_ptr<ChangeProfileNameDTO> ChangeProfileNameInfo;                  // "change_profile_name_info"
  Nullable<std::string> ProfileId;                                              // "profile_id"
  int64_t ServerTime = 0;                                                       // "server_time", Unix seconds
  Nullable<std::string> LastGameVersion;                                        // "last_game_version"
  int64_t RandomSeed = 0;                                                       // "random_seed"

  // The session generator's seed: the server sends 64 bits, the generator
  // takes the low 32 as a signed value.
  int32_t SessionRandomSeed() const { return static_cast<int32_t>(RandomSeed); }
};

}  // namespace Kestrix::BaseGame
