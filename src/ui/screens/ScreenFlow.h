#pragma once
#include <memory>

#include "ui/screens/IScreenFlow.h"

namespace Lanternfall::UI {

// The installed flow hub of the screens.
class ScreenFlow {
 public:
  // Null until the hub is installed (main thread only).
  static IScreenFlow* Current() { return current().get(); }
  // The same, kept alive by whoever holds it.
  static std::shared_ptr<IScreenFlow> Shared() { return current(); }
  static void Install(std::shared_ptr<IScreenFlow> flow) { current() = std::move(flow); }

 private:
  static std::shared_ptr<IScreenFlow>& current() {
    static std::shared_ptr<IScreenFlow> flow;
    return flow;
  }
};

}  // namespace Lanternfall::UI
