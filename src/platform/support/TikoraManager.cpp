/*
 * Shows a web page over the component's rectangle and steers it by the addresses it loads.
 * showTikora makes the optional bar and the web view, then loads a local page; when OnLoaded sees
 * that page, it sends the view on to the address generateUrl builds from the values set
 * beforehand. Links come back through OnJS, failures through OnError and the back key through
 * Update, and they lead to back, discardTikora or the local error page. webViewObject is the
 * shared sign of an open page: the callbacks return early once discardTikora has cleared it.
 */
#include "platform/support/TikoraManager.h"

#include <cmath>
#include <cctype>
#include <cstdio>

#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/text/Format.h"
#include "engine/text/TextHelpers.h"
#include "game/facade/FacadeServices.h"
#include "platform/kits/DeviceBuildStandIn.h"
#include "platform/support/SupportSettings.h"

namespace Lanternfall::Platform {

namespace {

// Defined inside the loaded page for its scripts to call; the address it moves to starts with
// "ticket:", one of the prefixes OnJS knows.
constexpr const char* kTicketResultFunction =
    "function tikora_onTicketCreationResult(wasTicketCreated, message) {window.location.href = "
    "'ticket://'+(wasTicketCreated?1:0)+'/'+message; };";
// Counted from the newest history entry, this lands on the second: with five entries it goes -5 +
// 2 = -3 steps, from the fifth to the second.
constexpr const char* kHistoryToSecond = "window.history.go(- window.history.length + 2);";

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Escapes what may not stand in an address but keeps its reserved characters
// ("&", "?", "/", ...), as a whole address is escaped.
std::string EscapeUriString(const std::string& text) {
  // "%" is not kept, so a percent sign in the text becomes "%25" and a space "%20".
  static constexpr const char* kKept = "-_.~!*'();:@&=+$,/?#[]";
  std::string out;
  for (unsigned char ch : text) {
    if (std::isalnum(ch) && ch < 0x80) {
      out += static_cast<char>(ch);
    } else if (ch < 0x80 && std::string_view(kKept).find(static_cast<char>(ch)) != std::string_view::npos) {
      out += static_cast<char>(ch);
    } else {
      // Room for "%", two digits and the terminator; ch is unsigned, so it never needs more than
      // two digits.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", ch);
      out += hex;
    }
  }
  return out;
}

engine::Canvas* NearestCanvas(engine::Transform* from) {
  // The walk starts at the given transform itself, so a canvas on the same object wins over one
  // further up.
  for (engine::Transform* t = from; t; t = t->parent()) {
    if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>()) return canvas;
  }
  return nullptr;
}

}  // namespace

void TikoraManager::Awake() {
  // Update compares the screen with this size to notice a rotation or resize.
  resolution = engine::Vector2{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  rt = dynamic_cast<engine::RectTransform*>(transform());
}

void TikoraManager::init(int left, int top, int right, int bottom) {
  if (!rt) rt = dynamic_cast<engine::RectTransform*>(transform());
  if (!rt) return;
  rt->SetOffsetMin(engine::Vector2{static_cast<float>(left), static_cast<float>(bottom)});
  // The right and top insets are negated because offsetMax counts outwards from the upper right:
  // init(10, 20, 30, 40) gives offsetMin (10, 40) and offsetMax (-30, -20).
  rt->SetOffsetMax(engine::Vector2{static_cast<float>(-right), static_cast<float>(-top)});
}

void TikoraManager::setUseNavBar(bool use) {
  // The template has to be assigned before this call; one that arrives later does not turn the bar
  // on.
  useNavBar = use && navBarTemplate;
  engine::Log::Info(std::string("Using navBar: ") + (useNavBar ? "True" : "False"));
}

// Turns the rectangle's offsets back into insets, in pixels. At scale 2, offsetMin (10, 40) and
// offsetMax (-30, -20) give left 20, top 40, right 60 and bottom 80; a bar 50 units high raises
// the top to 140.
TikoraManager::PixelMargins TikoraManager::Margins() const {
  const float scale = c ? c->scaleFactor() : 1.0f;
  const engine::Vector2 min = rt ? rt->offsetMin() : engine::Vector2{};
  const engine::Vector2 max = rt ? rt->offsetMax() : engine::Vector2{};
  PixelMargins m{static_cast<int>(scale * min.x), static_cast<int>(-scale * max.y),
                 static_cast<int>(-scale * max.x), static_cast<int>(scale * min.y)};
  if (useNavBar && script) m.top += static_cast<int>(scale * static_cast<float>(script->height));
  return m;
}

void TikoraManager::showTikora() {
  alreadyLoaded = false;
  if (!rt) rt = dynamic_cast<engine::RectTransform*>(transform());
  // Looked up before Margins() is called, which takes the scale from it.
  c = NearestCanvas(transform());
  if (!c) engine::Log::Warning("The support page has no canvas above it; its margins are taken at scale 1");

  if (useNavBar && navBarTemplate) {
    engine::GameObject* bar = engine::Object::Instantiate(navBarTemplate.Get(), transform(), false);
    bar->transform()->SetLocalPosition(engine::Vector3{});
    navBarInstance = bar;
    script = bar->GetComponent<NavBarScript>();
    if (script) {
      // The listener holds a handle rather than a bare this, so a press after the component is
      // gone does nothing.
      script->SetBackListener([self = engine::Handle<TikoraManager>(this)] {
        if (self) self->back();
      });
      script->SetExitListener([self = engine::Handle<TikoraManager>(this)] {
        if (self) self->discardTikora();
      });
    }
  }

  auto* view = gameObject()->AddComponent<WebViewObject>();
  webViewObject = view;
  const engine::Handle<TikoraManager> self(this);
  view->Init([self](const std::string& m) { if (self) self->OnJS(m); },
             [self](const std::string& e) { if (self) self->OnError(e); },
             [self](const std::string& u) { if (self) self->OnLoaded(u); },
             false, true, std::nullopt, false);

  // Taken after the bar has been made, because the bar's height is part of the top margin.
  const PixelMargins m = Margins();
  view->SetMargins(m.left, m.top, m.right, m.bottom);
  view->SetVisibility(true);

  for (const char* scheme : {"exit://", "back://", "ticket://"}) view->RegisterURLScheme(scheme);
  // The legal pages' host is registered like a scheme so that links to it come to OnJS, which
  // hands them to the system browser. An empty host is skipped by RegisterURLScheme.
  view->RegisterURLScheme(SupportSettings::Current().legalPagesHost);

  // The address is a label for the local HTML, not a page to fetch: OnLoaded recognises
  // "loadingpage.html" in it. "navbar=true" means that no native bar is in use.
  LoadInfoPage("http://loadingpage.html?action=loading&language=" + language + "&navbar=" + NavbarParameter());
}

void TikoraManager::LoadInfoPage(const std::string& baseUrl) {
  if (!webViewObject) return;
  std::string html, error;
  // The loading page and the error page are this same file; they differ in the base address it is
  // loaded under.
  if (!engine::File::ReadAll(engine::DataFolders::ReadOnlyData() / "content" / kInfoPageFile, html, &error)) {
    engine::Log::Error("The support page's local page cannot be read: " + error);
    return;
  }
  webViewObject->LoadHTML(html, baseUrl);
}

std::string TikoraManager::generateUrl() const {
  const SupportSettings& settings = SupportSettings::Current();
  std::string url;
  // These five values are required, and one missing is enough to fall back to the public site.
  // Version and misc may be empty and are then left out.
  if (environment.empty() || tikoraUID.empty() || country.empty() || language.empty() || inGamePlayerID.empty()) {
    url = settings.publicSupportSite;
  } else {
    url = "https://";
    if (environment == "DEV") url += "dev-";
    if (environment == "QC")
      url += "dev-" + settings.serviceHost + "/tikora_qc";
    else
      url += settings.serviceHost;
    if (!version.empty()) url += "/" + version;
    url += engine::text::Format("/index.php?tikorauid={0}&country={1}&language={2}&iap={3}&igpid={4}", tikoraUID,
                                country, language, payer ? "true" : "false", inGamePlayerID);
    url += "&platform=android";
    const DeviceBuildStandIn build = DeviceBuildStandIn::Current();
    // The whole description is escaped as one value, since it contains spaces, colons and
    // semicolons.
    url += "&device=" + engine::text::PercentEncode(engine::text::Format(
                            "android version:{0}({1});android API Level:{2};device:{3};model:{4}", build.osVersion,
                            build.incremental, build.apiLevel, build.device, build.model));
    if (!misc.empty()) url += "&misc=" + engine::text::PercentEncode(misc);
    if (useNavBar) url += "&exitbtn=false";
  }
  engine::Log::Info("tikora url " + url);
  return url;
}

void TikoraManager::addJSNavBar() {
  if (!webViewObject) return;
  const std::string images = "https://" + SupportSettings::Current().staticContentHost + "/0068/btn/";
  webViewObject->EvaluateJS(
      "(function(){"
      "var bar=document.createElement('div');"
      "bar.setAttribute('style','background-color:white;border:1px solid white; width:100%; min-height:35px; "
      "height:auto; position:fixed; top:0; left:0; z-index:99999;');"
      "var back=document.createElement('a');back.href='back://';"
      "var backImage=document.createElement('img');backImage.src='" + images + "back.png';"
      "backImage.setAttribute('style','width:auto; height:31px; position:relative; left:2px; top:2px;');"
      "back.appendChild(backImage);bar.appendChild(back);"
      "var exit=document.createElement('a');exit.href='exit://';"
      "var exitImage=document.createElement('img');exitImage.src='" + images + "cross.png';"
      "exitImage.setAttribute('style','width:auto; height:31px; position:absolute; right:2px; top:2px;');"
      "exit.appendChild(exitImage);bar.appendChild(exit);"
      "document.body.appendChild(bar);"
      "var spacer=document.createElement('div');"
      "spacer.setAttribute('style','width:100%; min-height:35px; height:35px;');"
      "document.body.insertBefore(spacer,document.body.firstChild);"
      "})();");
}

void TikoraManager::OnLoaded(const std::string& url) {
  if (!webViewObject) return;  // closed while the load was on its way
  if (!Contains(url, "loadingpage.html")) {
    if (!useNavBar && Contains(url, "facebook")) addJSNavBar();
    // Set again after each such load, because a page's script functions are gone when the next
    // page replaces it.
    webViewObject->EvaluateJS(kTicketResultFunction);
  } else if (!alreadyLoaded) {
    // The first arrival of the loading page: the service's page can now be asked for, and the flag
    // keeps this from happening twice.
    webViewObject->LoadURL(generateUrl());
    alreadyLoaded = true;
  } else {
    // The loading page has come up again, so the user has stepped back past the service's first
    // page and the view closes. The component itself goes with the frame's end, so the fields
    // below may still be written.
    discardTikora();
  }
  // The first "&faq=ok" load sets one flag and the second the other; further ones change neither.
  // back() uses the second flag to choose a jump over a single step.
  if (Contains(url, "&faq=ok")) {
    if (!firstConnectPassed)
      firstConnectPassed = true;
    else if (!secondConnectPassed)
      secondConnectPassed = true;
    isOnFaq = false;
  } else {
    isOnFaq = true;
  }
}

void TikoraManager::OnJS(const std::string& message) {
  if (!webViewObject) return;
  if (StartsWith(message, "exit:")) {
    discardTikora();
  } else if (StartsWith(message, "back:")) {
    back();
  } else if (StartsWith(message, "ticket:")) {
    // "ticket://<created 1 or 0>/<message>": the service keeps the ticket; nothing to do here.
  } else {
    const std::string& legal = SupportSettings::Current().legalPagesHost;
    // The empty check is needed because an empty text is found in every message, which would send
    // them all to the browser.
    if (!legal.empty() && Contains(message, legal.c_str())) {
      if (auto platform = Data::FacadeServices::Current().platform)
        platform->OpenURL(message);
      else
        engine::Log::Warning("No platform services to open " + message);
    }
  }
}

void TikoraManager::OnError(const std::string& error) {
  if (!webViewObject) return;
  // "<code>\t<description>"; a report without a tab is all code.
  const size_t tab = error.find('\t');
  // "-2\tno host" splits into "-2" and "no host". Without a tab, substr(0, npos) takes the whole
  // report.
  const std::string code = error.substr(0, tab);
  const std::string description = tab == std::string::npos ? std::string() : error.substr(tab + 1);
  // Other codes leave the current page as it is.
  if (code != "-1009" && code != "-2") return;
  const std::string message = EscapeUriString(description + " (" + code + ")");
  // This address does not contain "loadingpage.html", so OnLoaded neither reloads the service nor
  // closes the view for it.
  LoadInfoPage("http://errorpage.html?action=error&language=" + language + "&navbar=" + NavbarParameter() +
               "&message=" + message + "&errorcode=" + code);
}

// Closes the view when there is no history, jumps to the second entry after two "&faq=ok" loads,
// and otherwise goes back one page.
void TikoraManager::back() {
  if (!webViewObject) return;
  const bool canGoBack = webViewObject->CanGoBack();
  if (canGoBack && secondConnectPassed) {
    secondConnectPassed = false;
    firstConnectPassed = false;
    isOnFaq = true;
    webViewObject->EvaluateJS(kHistoryToSecond);
  } else if (!canGoBack) {
    discardTikora();
  } else {
    // The second flag is already false on this path, so clearing the first starts the count anew.
    firstConnectPassed = false;
    webViewObject->GoBack();
  }
}

void TikoraManager::discardTikora() {
  if (auto* view = webViewObject.Get()) {
    // The native view goes at once; the component with the frame's end.
    if (view->webView) view->webView->Destroy();
    engine::Object::Destroy(view);
  }
  // From here on, late callbacks find no web view and return.
  webViewObject.Reset();
  if (auto* bar = navBarInstance.Get()) engine::Object::Destroy(bar);
  navBarInstance.Reset();
  script.Reset();
  // Otherwise the component stays and showTikora can be called on it again.
  if (isAutonomous) engine::Object::Destroy(gameObject());
}

void TikoraManager::Update() {
  // Handled before the check below, because back() may close the page and clear webViewObject.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) back();
  if (!webViewObject) return;
  const engine::Vector2 now{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  if (now.x == resolution.x && now.y == resolution.y) return;
  resolution = now;
  if (!c) return;
  const PixelMargins m = Margins();
  webViewObject->SetMargins(m.left, m.top, m.right, m.bottom);
}

}  // namespace Lanternfall::Platform
