/*
 * Carries the login reply's configuration data as three nullable parts, so a part that is null can
 * be told from an empty list or text.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigDTO.h"
#include "foundation/config/JsonRepresentationDTO.h"

namespace Kestrix::BaseGame {

// The configuration part of the login reply.
class GameConfigResponseDTO : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<JsonRepresentationDTO>>> JsonRepresentationArray;  // "json_representation_array"
  // Has the parameter type of GameConfigCollection::LoadFromDTOList, so it can be passed on
  // unchanged.
  Nullable<std::vector<std::shared_ptr<GameConfigDTO>>> ConfigDTOList;                    // "updated_config_list"
  Nullable<std::string> ConfigVersion;                                                     // "config_version"
};

}  // namespace Kestrix::BaseGame
