#pragma once

namespace Kestrix::ClientSDK {

// The caller's own data for the callback of an action: derive from it and pass
// an instance to RunAction; it comes back unchanged in the callback context.
class NetActionContext {
 public:
  virtual ~NetActionContext() = default;
};

}  // namespace Kestrix::ClientSDK
