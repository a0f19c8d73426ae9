#pragma once
#include <memory>
#include <string>

#include "engine/routine/CustomWait.h"

namespace engine {

class AssetBundle;

// A bundle being opened; a routine can co_await it.
class AssetBundleCreateRequest : public CustomWait {
 public:
  bool isDone() const { return done_; }
  // Null when the bundle was refused.
  const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
  const std::string& error() const { return error_; }
  bool keepWaiting() override { return !done_; }

 private:
  friend class AssetBundle;
  bool done_ = false;
  std::shared_ptr<AssetBundle> bundle_;
  std::string error_;
};

}  // namespace engine
