#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "platform/kits/WebViewKitStandIn.h"

namespace Lanternfall::Platform {

// The game's side of the embedded web view: it makes the native view, hands it
// the calls, and takes its callbacks (delivered on the main thread) back to
// the three callbacks it was given. Without a native view every call does
// nothing.
class WebViewObject : public engine::Component {
 public:
  using Callback = std::function<void(const std::string&)>;

  WebViewObject() = default;
  // A copy makes no second native view.
  WebViewObject(const WebViewObject& other) : engine::Component(other) {}

  // enableWKWebView is another platform's web view and changes nothing here;
  // newActivity puts the page in an activity of its own.
  void Init(Callback cb, Callback err, Callback ld, bool transparent, bool enableWKWebView,
            const std::optional<std::string>& jsInterfaceName, bool newActivity);

  void SetMargins(int left, int top, int right, int bottom);
  void SetMarginsInPercent(float left, float top, float right, float bottom);
  void SetVisibility(bool v);
  bool GetVisibility() const { return visibility; }
  void SetTransparency(bool t);
  void RegisterURLScheme(const std::string& scheme);
  void UnRegisterURLScheme(const std::string& scheme);
  void LoadURL(const std::string& url);
  void LoadHTML(const std::string& html, const std::string& baseUrl);
  void EvaluateJS(const std::string& js);
  bool CanGoBack() const;
  bool CanGoForward() const;
  void GoBack();
  void GoForward();
  float GetScale() const { return 1.0f; }
  void SetCenterPositionWithScale(engine::Vector2 center, engine::Vector2 scale) {
    (void)center;
    (void)scale;
  }
  bool IsKeyboardVisible() const { return mIsKeyboardVisible; }

  // Called back by the native side, by name.
  void CallFromJS(const std::string& message);
  void CallOnError(const std::string& error);
  void CallOnLoaded(const std::string& url);
  void SetKeyboardVisible(const std::string& visible);
  void CallOnClosed() {}

  // The native view, for tests and the developer view; null without one.
  const std::shared_ptr<WebViewKitStandIn>& nativeView() const { return webView; }

  Callback onJS;
  Callback onError;
  Callback onLoaded;
  bool visibility = false;
  std::shared_ptr<WebViewKitStandIn> webView;
  bool mIsKeyboardVisible = false;

 protected:
  void OnDestroy() override;

 private:
  // Stands for the native bridge object made with this scene object's name:
  // it reaches this component only while the component lives.
  std::shared_ptr<IWebViewCallbacks> bridge_;
};

}  // namespace Lanternfall::Platform
