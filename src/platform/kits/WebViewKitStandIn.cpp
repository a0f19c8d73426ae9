/*
 * Imitates an embedded web view with a list of addresses and an index to the one shown. LoadURL
 * either hands an address to the bridge, reports an offline error or adds the address to the
 * history; the answers are posted to the main thread. Init has to come first: loads and scripts
 * before it, or after Destroy, are ignored. The views belong to their callers, and the shared
 * state holds only the switches and a weak pointer to the newest view.
 */
#include "platform/kits/WebViewKitStandIn.h"

#include <algorithm>

#include "engine/routine/MainThread.h"

namespace Lanternfall::Platform {

namespace {

struct KitState {
  bool available = true;
  bool offline = false;
  std::weak_ptr<WebViewKitStandIn> newest;
};

KitState& State() {
  static KitState state;
  return state;
}

constexpr const char* kOfflineError = "-1009\tThe Internet connection appears to be offline.";
// The one history script the pages run: back to the entry after the first.
constexpr const char* kHistoryToSecond = "window.history.go(- window.history.length + 2);";

}  // namespace

std::shared_ptr<WebViewKitStandIn> WebViewKitStandIn::Create(const std::string& className) {
  if (!State().available) return nullptr;
  if (className != kPluginClass && className != kActivityClass) return nullptr;
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<WebViewKitStandIn> view(new WebViewKitStandIn(className));
  State().newest = view;
  return view;
}

void WebViewKitStandIn::SetAvailable(bool available) { State().available = available; }
void WebViewKitStandIn::SetOffline(bool offline) { State().offline = offline; }
std::shared_ptr<WebViewKitStandIn> WebViewKitStandIn::Newest() { return State().newest.lock(); }
void WebViewKitStandIn::Reset() { State() = KitState(); }

void WebViewKitStandIn::Init(std::weak_ptr<IWebViewCallbacks> bridge, bool transparent,
                             const std::string& jsInterfaceName) {
  (void)jsInterfaceName;
  bridge_ = std::move(bridge);
  transparent_ = transparent;
  initialised_ = true;
}

void WebViewKitStandIn::SetMargins(int left, int top, int right, int bottom) { margins_ = {left, top, right, bottom}; }

void WebViewKitStandIn::SetMarginsInPercent(float, float, float, float) {}

void WebViewKitStandIn::SetVisibility(bool visible) { visible_ = visible; }

void WebViewKitStandIn::SetTransparency(bool transparent) { transparent_ = transparent; }

void WebViewKitStandIn::registerURLScheme(const std::string& scheme) {
  if (std::find(schemes_.begin(), schemes_.end(), scheme) == schemes_.end()) schemes_.push_back(scheme);
}

void WebViewKitStandIn::unregisterURLScheme(const std::string& scheme) {
  schemes_.erase(std::remove(schemes_.begin(), schemes_.end(), scheme), schemes_.end());
}

// A match anywhere in the address counts: "game:" catches "game:close" and also an address that
// carries "game:" in its query. Empty schemes are skipped because an empty string is found in
// every address.
bool WebViewKitStandIn::Intercepted(const std::string& url) const {
  for (const auto& scheme : schemes_) {
    if (scheme.empty()) continue;
    if (url.rfind(scheme, 0) == 0 || url.find(scheme) != std::string::npos) return true;
  }
  return false;
}

void WebViewKitStandIn::Open(const std::string& url) {
  // Cuts off the forward entries. With three entries and index 0, one entry remains, the new one
  // follows and the index becomes 1. Before the first load the index is -1, so the size becomes 0.
  history_.resize(static_cast<size_t>(index_ + 1));
  history_.push_back(url);
  index_ = static_cast<int>(history_.size()) - 1;
}

// The posted call holds its own copy of the text and of the weak bridge pointer, not the view, so
// it may run after the view is gone. If the bridge has gone by then, the call is dropped. Destroy
// does not recall calls already posted.
void WebViewKitStandIn::Deliver(void (IWebViewCallbacks::*call)(const std::string&), std::string text) {
  std::weak_ptr<IWebViewCallbacks> bridge = bridge_;
  engine::MainThread::Post([bridge, call, text = std::move(text)] {
    if (auto target = bridge.lock()) ((*target).*call)(text);
  });
}

void WebViewKitStandIn::LoadURL(const std::string& url) {
  if (destroyed_ || !initialised_) return;
  // Tested before the offline switch, so scheme links work offline too. They leave the history as
  // it was.
  if (Intercepted(url)) {
    Deliver(&IWebViewCallbacks::CallFromJS, url);
    return;
  }
  if (State().offline) {
    Deliver(&IWebViewCallbacks::CallOnError, kOfflineError);
    return;
  }
  Open(url);
  Deliver(&IWebViewCallbacks::CallOnLoaded, url);
}

// Needs no connection and is not matched against the schemes; the base address takes the page's
// place in the history.
void WebViewKitStandIn::LoadHTML(const std::string& html, const std::string& baseUrl) {
  if (destroyed_ || !initialised_) return;
  lastHtml_ = html;
  Open(baseUrl);
  Deliver(&IWebViewCallbacks::CallOnLoaded, baseUrl);
}

void WebViewKitStandIn::EvaluateJS(const std::string& js) {
  if (destroyed_ || !initialised_) return;
  scripts_.push_back(js);
  if (js == kHistoryToSecond) {
    // With four entries and index 3 the target is 3 - 4 + 2 = 1, the second entry. With a single
    // entry the target is 1, which is out of range, so nothing moves and no load is reported.
    const int target = index_ - static_cast<int>(history_.size()) + 2;
    if (target < 0 || target >= static_cast<int>(history_.size()) || target == index_) return;
    index_ = target;
    Deliver(&IWebViewCallbacks::CallOnLoaded, history_[static_cast<size_t>(index_)]);
  }
}

// Only the index moves, so the entries ahead remain for GoForward.
void WebViewKitStandIn::GoBack() {
  if (destroyed_ || !canGoBack()) return;
  --index_;
  Deliver(&IWebViewCallbacks::CallOnLoaded, history_[static_cast<size_t>(index_)]);
}

void WebViewKitStandIn::GoForward() {
  if (destroyed_ || !canGoForward()) return;
  ++index_;
  Deliver(&IWebViewCallbacks::CallOnLoaded, history_[static_cast<size_t>(index_)]);
}

// The history, scripts and last HTML stay readable afterwards.
void WebViewKitStandIn::Destroy() {
  destroyed_ = true;
  visible_ = false;
  bridge_.reset();
}

void WebViewKitStandIn::Navigate(const std::string& url) { LoadURL(url); }

void WebViewKitStandIn::ReportKeyboard(bool visible) {
  if (destroyed_) return;
  Deliver(&IWebViewCallbacks::SetKeyboardVisible, visible ? "true" : "false");
}

std::string WebViewKitStandIn::currentUrl() const {
  return index_ < 0 ? std::string() : history_[static_cast<size_t>(index_)];
}

}  // namespace Lanternfall::Platform
