#include "app/autoplay/HeadlessServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/device/Log.h"
#include "engine/routine/MainThread.h"
#include "platform/shop/StoryShopView.h"
#include "story/services/StoryServices.h"
#include "ui/names/EnterNameView.h"
#include "ui/names/StoryNameEntryView.h"

namespace Lanternfall::App {

class HeadlessServices::Shop : public Framework::IShopView {
 public:
  explicit Shop(EventPrinter& printer) : printer_(printer) {}
  // The game's own shop opens and never closes: nobody buys energy in a headless run.
  void OpenEnergyShop(std::function<void()> onClosed) override {
    shop_.OpenEnergyShop(std::move(onClosed));
    printer_.OutOfEnergy();
  }

 private:
  EventPrinter& printer_;
  Platform::StoryShopView shop_;
};

// The game's own name box, into which the run types a name a frame after the
// box opens, as a player would, and presses OK: the run's name first, the
// default one after a refusal or when the box is opened again.
class HeadlessServices::NameTypist : public Framework::INameEntryView,
                                     public std::enable_shared_from_this<NameTypist> {
 public:
  explicit NameTypist(std::string name) : name_(std::move(name)) {}

  void Open(const std::string& hintId, const std::string& pattern, bool sensitiveWords,
            std::function<void(const std::string&)> onAccepted) override {
    box_.Open(hintId, pattern, sensitiveWords, std::move(onAccepted));
    engine::Handle<UI::EnterNameView> view(UI::StoryNameEntryView::ShownView());
    if (!view) return;
    const int opening = ++openings_;
    std::weak_ptr<NameTypist> weak = weak_from_this();
    engine::MainThread::Post([weak, view, opening] {
      auto self = weak.lock();
      if (self && view && self->openings_ == opening) self->Type(*view.Get());
    });
  }

 private:
  // The run's name the first time, the default one ever after.
  void Type(UI::EnterNameView& view) {
    while (view.isWaiting() && view.m_inputField) {
      const bool first = typed_++ == 0;
      if (!first) engine::Log::Warning("the name \"" + name_ + "\" was refused; the run goes on as " + GameOptions().name);
      view.m_inputField->SetText(first ? name_ : GameOptions().name);
      view.OnClickOK();
      if (!first) return;
    }
  }

  std::string name_;
  UI::StoryNameEntryView box_;
  int openings_ = 0;
  int typed_ = 0;
};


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
      nameBox_(std::make_shared<NameTypist>(name)),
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
