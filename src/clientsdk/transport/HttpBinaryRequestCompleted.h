#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "clientsdk/transport/HttpRequestErrorCode.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::ClientSDK {

// The body's bytes as received, never unzipped.
using HttpBinaryRequestCompleted =
    std::function<void(HttpRequestErrorCode errorCode, const Kestrix::BaseGame::Nullable<std::string>& errorMessage,
                       const Kestrix::BaseGame::Nullable<std::vector<uint8_t>>& responseData)>;

}  // namespace Kestrix::ClientSDK
