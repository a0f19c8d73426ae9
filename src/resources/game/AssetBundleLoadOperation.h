#pragma once
#include "engine/routine/CustomWait.h"

namespace Vantorel::Kelt::ResourceManagement {

// A load the manager advances once per frame; a routine co_awaits it and
// resumes once IsDone answers true.
class AssetBundleLoadOperation : public engine::CustomWait {
 public:
  // The step interface: advance answers whether to keep waiting.
  bool MoveNext() { return !IsDone(); }
  const void* Current() const { return nullptr; }
  void Reset() {}
  bool keepWaiting() override { return MoveNext(); }

  // True while the operation must stay among the operations in progress.
  virtual bool Update() = 0;
  virtual bool IsDone() = 0;
};

}  // namespace Vantorel::Kelt::ResourceManagement
