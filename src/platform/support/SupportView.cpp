/*
 * Opens the system's mail composer through the platform facade and keeps a single view alive
 * across scene loads. The first view to wake claims Instance, and a later one switches its object
 * off and destroys it. Show reads the mail address from the current settings at the moment of the
 * call.
 */
#include "platform/support/SupportView.h"

#include <cctype>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/text/TextHelpers.h"
#include "game/facade/FacadeServices.h"
#include "platform/support/SupportSettings.h"

namespace Lanternfall::Platform {

engine::Handle<SupportView> SupportView::Instance;
const std::map<std::string, std::string> SupportView::languageConvertDic = {{"zh-Hans", "zh-CN"}};

namespace {

// A mailto address as an absolute address: the mailbox's characters that may
// not stand in an address are escaped, the rest is kept.
std::string AbsoluteMailto(const std::string& mail) {
  // "%" is among the kept characters, so a mailbox that already holds an escape such as "a%20b"
  // passes through unchanged instead of being escaped twice.
  static constexpr std::string_view kKept = "-_.~!$&'()*+,;=:@%";
  std::string out = "mailto:";
  // The unsigned type matters: std::isalnum is undefined for negative values, which bytes of 0x80
  // and above could be as plain char.
  for (unsigned char ch : mail) {
    if ((std::isalnum(ch) && ch < 0x80) || kKept.find(static_cast<char>(ch)) != std::string_view::npos) {
      out += static_cast<char>(ch);
    } else {
      out += engine::text::PercentEncode(std::string(1, static_cast<char>(ch)));
    }
  }
  return out + "?";
}

}  // namespace

void SupportView::Awake() {
  if (Instance && Instance != this) {
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void SupportView::OnDestroy() {
  // A duplicate turned away in Awake is destroyed too, and must not clear the handle of the view
  // that stays.
  if (Instance == this) Instance.Reset();
  UI::UIView::OnDestroy();
}

void SupportView::Show() {
  const std::string url = AbsoluteMailto(SupportSettings::Current().supportMail);
  engine::Log::Info("url path " + url);
  if (auto platform = Data::FacadeServices::Current().platform)
    platform->OpenURL(url);
  else
    engine::Log::Warning("No platform services to open " + url);
}

std::string SupportView::LanguageConverter(const std::string& curLang) {
  const auto found = languageConvertDic.find(curLang);
  const std::string result = found == languageConvertDic.end() ? curLang : found->second;
  engine::Log::Info("cur lang " + curLang + "    converted " + result);
  return result;
}

}  // namespace Lanternfall::Platform
