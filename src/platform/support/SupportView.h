#pragma once
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/core/UIView.h"

namespace Lanternfall::Platform {

// Customer support from the game's screens: the support button opens the
// system's mail composer addressed to the game's support mail. One view lives
// for the whole run.
class SupportView : public UI::UIView {
 public:
  static engine::Handle<SupportView> Instance;
  static const std::map<std::string, std::string> languageConvertDic;

  // Opens "mailto:<support mail>?" through the platform.
  void Show();
  // The service's code for a game language ("zh-Hans" -> "zh-CN"); others as they are.
  static std::string LanguageConverter(const std::string& curLang);

  void RemapReferences(const engine::CloneMap& map) override {
    UI::UIView::RemapReferences(map);
    map.Remap(tikoraTemplate);
  }

  engine::Handle<engine::GameObject> tikoraTemplate;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Lanternfall::Platform
