#pragma once

namespace Kestrix::ClientSDK {

struct RemoteServiceConst {
  // Relative URL of every action batch.
  static constexpr const char* CommonActionUrl = "/action";
};

}  // namespace Kestrix::ClientSDK
