#pragma once
#include <memory>

#include "platform/kits/VantServicesKitStandIn.h"

namespace VantServices {

// An operation of the library that runs on by itself; polled once per frame.
class AsyncResult_Empty {
 public:
  explicit AsyncResult_Empty(std::shared_ptr<Lanternfall::Platform::VantServicesKitStandIn::Attempt> attempt)
      : attempt_(std::move(attempt)) {}
  bool isProcessing() const;
  bool hasSucceeded() const;

 private:
  std::shared_ptr<Lanternfall::Platform::VantServicesKitStandIn::Attempt> attempt_;
};

}  // namespace VantServices
