#pragma once
#include <functional>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/controls/InputField.h"
#include "localization/manager/LocalizableString.h"
#include "story/game/EnterNameConfig.h"
#include "ui/helpers/LocalizedLabel.h"

namespace Lanternfall::UI {

// The name box in the speech bubble of the player and pet name commands. It
// checks the typed name, shows why a name is refused in the hint popup and
// hands the first accepted name of each opening to the command.
class EnterNameView : public engine::Component {
 public:
  using CallBack = std::function<void(const std::string&)>;

  EnterNameView() = default;
  EnterNameView(const EnterNameView& other)
      : engine::Component(other), m_hint(other.m_hint), m_inputField(other.m_inputField), m_config(other.m_config) {}

  // Shows the prompt of hintID and keeps the rules and the callback; the
  // field keeps what was typed before.
  void Open(const Framework::LocalizableString& hintID, const EnterNameConfig& config, CallBack callBack);
  // The OK button's handler.
  void OnClickOK();
  // False, with the refusal's hint shown, when the rules refuse the text.
  static bool CheckText(const std::string& text, const EnterNameConfig& config);

  // An opening's callback is waiting for a name.
  bool isWaiting() const { return static_cast<bool>(m_callBack); }

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(m_hint);
    map.Remap(m_inputField);
  }

  // The prompt line of the box.
  engine::Handle<LocalizedLabel> m_hint;
  engine::Handle<engine::InputField> m_inputField;

 private:
  CallBack m_callBack;
  EnterNameConfig m_config;
};

}  // namespace Lanternfall::UI
