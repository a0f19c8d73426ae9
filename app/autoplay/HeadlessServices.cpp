#include "app/autoplay/HeadlessServices.h"

#include "engine/core/Engine.h"
#include "engine/device/Log.h"
#include "engine/routine/MainThread.h"
#include "story/services/NameEntryStandIn.h"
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

namespace {

// The run's name, then the default one, then the default again: a box never stays open.
Framework::NameEntryStandIn::Typist Typist(std::string name) {
  auto typed = std::make_shared<int>(0);
  return [name = std::move(name), typed]() -> std::optional<std::string> {
    if ((*typed)++ == 0) return name;
    engine::Log::Warning("the name \"" + name + "\" was refused; the run goes on as " + GameOptions().name);
    return GameOptions().name;
  };
}

}  // namespace

class HeadlessServices::SecretSceneChoice : public Framework::ISecretSceneView {
 public:
  void Show(bool isSuccess, std::function<void()> leftAction, std::function<void()> rightAction) override {
    // Taken in the next frame, as a tap would be, never inside the check's own call.
    auto action = isSuccess ? std::move(rightAction) : std::move(leftAction);
    engine::MainThread::Post([action] {
      if (action) action();
    });
  }
  float Hide(bool) override { return 0; }
  void Activate() override {}
};

HeadlessServices::HeadlessServices(engine::Engine& engine, EventPrinter& printer, const std::string& name)
    : engine_(engine),
      printer_(printer),
      shop_(std::make_shared<Shop>(printer)),
      nameBox_(std::make_shared<Framework::NameEntryStandIn>(Typist(name))),
      secretScene_(std::make_shared<SecretSceneChoice>()) {
  Install();
  token_ = engine_.onInput.Add([this] { Install(); });
}

HeadlessServices::~HeadlessServices() {
  engine_.onInput.Remove(token_);
  auto& services = Framework::StoryServices::Current();
  if (services.shopView == shop_) services.shopView.reset();
  if (services.nameEntryView == nameBox_) services.nameEntryView.reset();
  if (services.secretSceneView == secretScene_) services.secretSceneView.reset();
}

void HeadlessServices::Install() {
  auto& services = Framework::StoryServices::Current();
  if (services.shopView != shop_) services.shopView = shop_;
  if (services.nameEntryView != nameBox_) services.nameEntryView = nameBox_;
  if (!services.secretSceneView) services.secretSceneView = secretScene_;
}

}  // namespace Lanternfall::App
