#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/util/singletons/SingleComponent.h"
#include "platform/purchase/OpenIABManager.h"

namespace Lanternfall::Platform {

// The purchase orchestrator, as far as the title starts it. Only the first
// Initialize of the run asks the store for its products; with the stand-in
// store that fails at once and purchases stay unavailable for the run.
class IAP : public Framework::Utils::SingleComponent<IAP> {
 public:
  void Initialize(const Kestrix::BaseGame::Nullable<std::string>& language,
                  const Kestrix::BaseGame::Nullable<std::string>& currency);

  bool isInited() const { return isInited_; }
  bool isIniting() const { return isIniting_; }
  int initCounter() const { return initCounter_; }
  // The store billing wrapper on the same scene object.
  OpenIABManager* openIAB() const { return openIAB_.Get(); }

 protected:
  void Awake() override;

 private:
  void DoInitialize(const std::string& language, const std::string& currency);

  bool isInited_ = false;
  bool isIniting_ = false;
  int initCounter_ = 0;
  engine::Handle<OpenIABManager> openIAB_;
};

}  // namespace Lanternfall::Platform
