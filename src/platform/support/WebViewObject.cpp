/*
 * Passes calls from the game to a native web view and passes its callbacks back to three functions
 * given to Init. Init must come first, since it makes the native view; until then, or when none
 * could be made, the forwarding methods do nothing. Callbacks travel from the native view through
 * Bridge to the component, and from there to the stored functions.
 */
#include "platform/support/WebViewObject.h"

#include "engine/core/Handle.h"

namespace Lanternfall::Platform {

namespace {

// Holds a handle instead of a pointer: the bridge is shared with the native view and may outlive
// the component, and a callback arriving then is dropped.
class Bridge final : public IWebViewCallbacks {
 public:
  explicit Bridge(WebViewObject* target) : target_(target) {}
  void CallFromJS(const std::string& message) override {
    if (auto* t = target_.Get()) t->CallFromJS(message);
  }
  void CallOnError(const std::string& error) override {
    if (auto* t = target_.Get()) t->CallOnError(error);
  }
  void CallOnLoaded(const std::string& url) override {
    if (auto* t = target_.Get()) t->CallOnLoaded(url);
  }
  void SetKeyboardVisible(const std::string& visible) override {
    if (auto* t = target_.Get()) t->SetKeyboardVisible(visible);
  }
  void CallOnClosed() override {
    if (auto* t = target_.Get()) t->CallOnClosed();
  }

 private:
  engine::Handle<WebViewObject> target_;
};

}  // namespace

void WebViewObject::Init(Callback cb, Callback err, Callback ld, bool transparent, bool enableWKWebView,
                         const std::optional<std::string>& jsInterfaceName, bool newActivity) {
  (void)enableWKWebView;
  // The functions are stored before the native view is started, so a callback during its start
  // already finds them.
  onJS = std::move(cb);
  onError = std::move(err);
  onLoaded = std::move(ld);
  bridge_ = std::make_shared<Bridge>(this);
  webView = WebViewKitStandIn::Create(newActivity ? WebViewKitStandIn::kActivityClass
                                                  : WebViewKitStandIn::kPluginClass);
  if (!webView) return;
  // A missing interface name is passed on as an empty string.
  webView->Init(bridge_, transparent, jsInterfaceName.value_or(std::string()));
}

void WebViewObject::SetMargins(int left, int top, int right, int bottom) {
  if (webView) webView->SetMargins(left, top, right, bottom);
}

void WebViewObject::SetMarginsInPercent(float left, float top, float right, float bottom) {
  if (webView) webView->SetMarginsInPercent(left, top, right, bottom);
}

void WebViewObject::SetVisibility(bool v) {
  if (!webView) return;
  webView->SetVisibility(v);
  // Recorded after the native view has been told, so GetVisibility() stays false when there is
  // none.
  visibility = v;
}

void WebViewObject::SetTransparency(bool t) {
  if (webView) webView->SetTransparency(t);
}

void WebViewObject::RegisterURLScheme(const std::string& scheme) {
  // Empty names are ignored here, which lets callers pass a host from settings that failed to
  // load.
  if (webView && !scheme.empty()) webView->registerURLScheme(scheme);
}

void WebViewObject::UnRegisterURLScheme(const std::string& scheme) {
  if (webView && !scheme.empty()) webView->unregisterURLScheme(scheme);
}

void WebViewObject::LoadURL(const std::string& url) {
  if (webView && !url.empty()) webView->LoadURL(url);
}

void WebViewObject::LoadHTML(const std::string& html, const std::string& baseUrl) {
  if (webView && !html.empty()) webView->LoadHTML(html, baseUrl);
}

void WebViewObject::EvaluateJS(const std::string& js) {
  if (webView) webView->EvaluateJS(js);
}

bool WebViewObject::CanGoBack() const { return webView && webView->canGoBack(); }
bool WebViewObject::CanGoForward() const { return webView && webView->canGoForward(); }

void WebViewObject::GoBack() {
  if (webView) webView->GoBack();
}

void WebViewObject::GoForward() {
  if (webView) webView->GoForward();
}

void WebViewObject::CallFromJS(const std::string& message) {
  if (onJS) onJS(message);
}

void WebViewObject::CallOnError(const std::string& error) {
  if (onError) onError(error);
}

void WebViewObject::CallOnLoaded(const std::string& url) {
  if (onLoaded) onLoaded(url);
}

// The state comes as text, and just the exact word "true" counts; "True" or "1" would read as
// hidden.
void WebViewObject::SetKeyboardVisible(const std::string& visible) { mIsKeyboardVisible = visible == "true"; }

void WebViewObject::OnDestroy() {
  // Destroyed explicitly, because dropping this pointer would not end the view while someone else
  // still shares it.
  if (webView) webView->Destroy();
  webView.reset();
  bridge_.reset();
}

}  // namespace Lanternfall::Platform
