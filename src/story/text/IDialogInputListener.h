#pragma once

namespace Framework {

// A component under the dialogue tap target that hears each tap as a request
// for the next line.
class IDialogInputListener {
 public:
  virtual ~IDialogInputListener() = default;
  virtual void OnNextLineEvent() = 0;
};

}  // namespace Framework
