#include "platform/purchase/IAP.h"

#include <vector>

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "platform/kits/StoreKitStandIn.h"

namespace Lanternfall::Platform {

void IAP::Awake() {
  SingleComponent<IAP>::Awake();
  openIAB_ = gameObject()->GetComponent<OpenIABManager>();
  if (!openIAB_) openIAB_ = gameObject()->AddComponent<OpenIABManager>();
}

void IAP::Initialize(const Kestrix::BaseGame::Nullable<std::string>& language,
                     const Kestrix::BaseGame::Nullable<std::string>& currency) {
  if (initCounter_++ > 0) return;
  DoInitialize(language.value_or(""), currency.value_or(""));
}

void IAP::DoInitialize(const std::string& language, const std::string& currency) {
  isInited_ = false;
  isIniting_ = true;
  engine::Log::Info("IAP  DoInitialize  lang:" + language + "   currency:" + currency);
  StoreKitStandIn::QueryProducts({}, [this](const std::string& error, const std::vector<std::string>& products) {
    isInited_ = error.empty() && !products.empty();
  });
  isIniting_ = false;
  engine::Log::Info(engine::text::Format("IAP isDoing {0}", isInited_ ? "True" : "False"));
}

}  // namespace Lanternfall::Platform
