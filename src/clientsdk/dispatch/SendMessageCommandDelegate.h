#pragma once
#include <any>
#include <functional>
#include <string>

namespace Kestrix::ClientSDK {

// The game's receiver of message commands; the body's type depends on the
// command (see RemoteServiceMessageCommandConst).
using SendMessageCommandDelegate = std::function<void(const std::string& message, const std::any& body)>;

}  // namespace Kestrix::ClientSDK
