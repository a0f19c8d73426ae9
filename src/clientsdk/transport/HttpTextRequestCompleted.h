#pragma once
#include <functional>
#include <string>

#include "clientsdk/transport/HttpRequestErrorCode.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::ClientSDK {

// The text is given only with NoError; the message only with an error.
using HttpTextRequestCompleted =
    std::function<void(HttpRequestErrorCode errorCode, const Kestrix::BaseGame::Nullable<std::string>& errorMessage,
                       const Kestrix::BaseGame::Nullable<std::string>& responseText)>;

}  // namespace Kestrix::ClientSDK
