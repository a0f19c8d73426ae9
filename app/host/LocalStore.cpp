#include "app/host/LocalStore.h"

#include <stdexcept>

#include "engine/io/File.h"
#include "engine/json/JsonValue.h"
#include "platform/kits/StoreKitStandIn.h"
#include "platform/purchase/TessaroSettings.h"
#include "server/ReceiptServiceStandIn.h"

namespace Lanternfall::App {

std::vector<LocalStore::Product> LocalStore::ReadCatalogue(const std::filesystem::path& path) {
  std::string text, error;
  if (!engine::File::ReadAll(path, text, &error))
    throw std::runtime_error("cannot read the store catalogue " + path.string() + ": " + error);
  auto fault = [&](const std::string& what) {
    return std::runtime_error("the store catalogue " + path.string() + " does not load: " + what);
  };
  engine::json::JsonValue tree;
  try {
    tree = engine::json::JsonValue::Parse(text);
  } catch (const std::exception& e) {
    throw fault(e.what());
  }
  // A root that is not an object ends in the same error as a missing list; an empty list is
  // accepted.
  const engine::json::JsonValue* products = tree.IsObject() ? tree.Find("products") : nullptr;
  if (!products || !products->IsArray()) throw fault("no \"products\" list");
  std::vector<Product> list;
  for (const auto& product : products->Items()) {
    const engine::json::JsonValue* sku = product.IsObject() ? product.Find("sku") : nullptr;
    if (!sku || !sku->IsString() || sku->AsString().empty()) throw fault("a product without its \"sku\"");
    list.push_back({sku->AsString().str(), product.ToString()});
  }
  return list;
}

LocalStore::LocalStore(const std::filesystem::path& catalogue) {
  // Read first: a catalogue that does not load throws before any shared state is touched.
  std::vector<Product> products = ReadCatalogue(catalogue);
  std::vector<std::string> ids;
  for (const auto& product : products) ids.push_back(product.sku);
  service_ = std::make_unique<LnF::Server::ReceiptServiceStandIn>(ids);
  service_->Start();

  Platform::StoreKitStandIn::Reset();
  Platform::StoreKitStandIn::SetUpStore();
  for (const auto& product : products) Platform::StoreKitStandIn::AddStoreProduct(product.json);
  Platform::TessaroSettings settings;
  settings.productListHost = service_->HostUrl("/list");
  settings.geoRoutedHost = service_->HostUrl("/geo");
  settings.developmentHost = service_->HostUrl("/dev");
  Platform::TessaroSettings::SetCurrent(settings);
}

LocalStore::~LocalStore() {
  // The hosts are put back before the service stops, so they do not point at a stopped one.
  Platform::TessaroSettings::Reset();
  Platform::StoreKitStandIn::Reset();
  service_->Stop();
}

}  // namespace Lanternfall::App
