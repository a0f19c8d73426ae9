#include "app/autoplay/HeadlessServices.h"

#include "engine/core/Engine.h"
#include "story/services/StoryServices.h"

namespace Lanternfall::App {

class HeadlessServices::Shop : public Framework::IShopView {
 public:
  explicit Shop(EventPrinter& printer) : printer_(printer) {}
  // The shop never closes: nobody buys energy in a headless run.
  void OpenEnergyShop(std::function<void()>) override { printer_.OutOfEnergy(); }

 private:
  EventPrinter& printer_;
};

HeadlessServices::HeadlessServices(engine::Engine& engine, EventPrinter& printer)
    : engine_(engine), printer_(printer), shop_(std::make_shared<Shop>(printer)) {
  Install();
  token_ = engine_.onInput.Add([this] { Install(); });
}

HeadlessServices::~HeadlessServices() {
  engine_.onInput.Remove(token_);
  auto& services = Framework::StoryServices::Current();
  if (services.shopView == shop_) services.shopView.reset();
}

void HeadlessServices::Install() {
  auto& services = Framework::StoryServices::Current();
  if (services.shopView != shop_) services.shopView = shop_;
}

}  // namespace Lanternfall::App
