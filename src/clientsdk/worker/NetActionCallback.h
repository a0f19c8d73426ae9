#pragma once
#include <functional>

#include "clientsdk/worker/NetActionCallbackContext.h"

namespace Kestrix::ClientSDK {

// Called once with the final answer of an action; copy the context to keep it.
using NetActionCallback = std::function<void(const NetActionCallbackContext& context)>;

}  // namespace Kestrix::ClientSDK
