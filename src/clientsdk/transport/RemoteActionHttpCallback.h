#pragma once
#include <functional>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::ClientSDK {

// Completion of one request: status 0 with the answer body when the transport
// delivered an answer, otherwise a client protocol code (or -1 when the request
// was refused before sending) with the error text.
using RemoteActionHttpCallback =
    std::function<void(int status, const Kestrix::BaseGame::Nullable<std::string>& error,
                       const Kestrix::BaseGame::Nullable<std::string>& content)>;

}  // namespace Kestrix::ClientSDK
