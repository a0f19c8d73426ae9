#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// How game rules could send a broadcast: (broadcastChannel, messageType, messageBody, sendTimestamp).
using SendWholeBroadcastMessage =
    std::function<void(const Nullable<std::string>& broadcastChannel, const Nullable<std::string>& messageType,
                       const Nullable<std::vector<Nullable<std::string>>>& messageBody, int64_t sendTimestamp)>;

}  // namespace Kestrix::BaseGame
