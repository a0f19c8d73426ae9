#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/text/TextAnchor.h"
#include "ui/core/NullableText.h"
#include "ui/dialogs/UIOneButtonView.h"

namespace Lanternfall::UI {

// The shared alert with an energy figure ("+5", "-3"), for rewards and costs.
// The back key closes it without its action.
class UIEnergyAlertView : public UIOneButtonView {
 public:
  // Nothing happens without an instance.
  static void Show(const NullableText& content, const NullableText& title, int32_t energy,
                   engine::TextAnchor contentAnchor, const NullableText& text, std::function<void()> action,
                   bool autoClose);
  static void Hide();
  static void SetDefaultText(std::string text) { defaultButtonText = std::move(text); }
  static UIEnergyAlertView* instance() { return instance_.Get(); }
  // "+{0}" from 0 up, else "-{0}" with the magnitude, taken in 64 bits so
  // that the lowest value has one.
  static std::string EnergyText(int32_t energy);

  void RemapReferences(const engine::CloneMap& map) override {
    UIOneButtonView::RemapReferences(map);
    map.Remap(titleLabel);
    map.Remap(contentLabel);
    map.Remap(buttonTextLabel);
    map.Remap(energyLabel);
  }

  engine::Handle<engine::Label> titleLabel;
  engine::Handle<engine::Label> contentLabel;
  engine::Handle<engine::Label> buttonTextLabel;
  engine::Handle<engine::Label> energyLabel;
  static inline std::string defaultButtonText = "OK";

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<UIEnergyAlertView> instance_;
};

}  // namespace Lanternfall::UI
