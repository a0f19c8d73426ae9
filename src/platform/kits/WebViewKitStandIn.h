#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Lanternfall::Platform {

// What the web view's native side calls back, by name, on the scene object
// that made it. The calls arrive through the main-thread queue, as a phone's
// message mechanism delivers them.
class IWebViewCallbacks {
 public:
  virtual ~IWebViewCallbacks() = default;
  virtual void CallFromJS(const std::string& message) = 0;
  virtual void CallOnError(const std::string& error) = 0;
  virtual void CallOnLoaded(const std::string& url) = 0;
  virtual void SetKeyboardVisible(const std::string& visible) = 0;
  virtual void CallOnClosed() = 0;
};

// Stands in for the phone's embedded web view. No browser engine exists here:
// pages are addresses in a history, a load "finishes" in the next frame, and
// the page's own links are followed when a test (or a person) calls Navigate.
// Its rules are the native side's: an address that begins with a registered
// scheme or contains a registered host is not loaded but handed whole to
// CallFromJS; a load while offline fails with "-1009", a tab and a
// description; every finished load reports its address, a local page its base
// address.
class WebViewKitStandIn {
 public:
  // The native web-view classes; any other name makes nothing.
  static constexpr const char* kPluginClass = "com.vantorel.webview.CWebViewPlugin";
  static constexpr const char* kActivityClass = "com.vantorel.webview.CWebviewWrapper";

  // Null when the kit is switched off or the class is unknown.
  static std::shared_ptr<WebViewKitStandIn> Create(const std::string& className);
  // Test switches: whether the kit exists, whether the device is offline.
  static void SetAvailable(bool available);
  static void SetOffline(bool offline);
  // The newest web view made, for tests and the window's developer view.
  static std::shared_ptr<WebViewKitStandIn> Newest();
  static void Reset();

  const std::string& className() const { return className_; }

  // The native methods.
  void Init(std::weak_ptr<IWebViewCallbacks> bridge, bool transparent, const std::string& jsInterfaceName);
  void SetMargins(int left, int top, int right, int bottom);
  void SetMarginsInPercent(float left, float top, float right, float bottom);
  void SetVisibility(bool visible);
  void SetTransparency(bool transparent);
  void registerURLScheme(const std::string& scheme);
  void unregisterURLScheme(const std::string& scheme);
  void LoadURL(const std::string& url);
  void LoadHTML(const std::string& html, const std::string& baseUrl);
  void EvaluateJS(const std::string& js);
  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
  void GoBack();
  void GoForward();
  void Destroy();

  // The player follows a link of the page (a scheme link or a page address).
  void Navigate(const std::string& url);
  // The keyboard opens or closes over the page.
  void ReportKeyboard(bool visible);

  // What the game made of it.
  struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Margins&) const = default;
  };
  Margins margins() const { return margins_; }
  bool visible() const { return visible_; }
  bool transparent() const { return transparent_; }
  bool destroyed() const { return destroyed_; }
  const std::vector<std::string>& schemes() const { return schemes_; }
  const std::vector<std::string>& history() const { return history_; }
  int historyIndex() const { return index_; }
  // The address shown now; empty before the first load.
  std::string currentUrl() const;
  // The HTML of the local page loaded last.
  const std::string& lastHtml() const { return lastHtml_; }
  // Every script run in the pages, in order.
  const std::vector<std::string>& scripts() const { return scripts_; }

 private:
  explicit WebViewKitStandIn(std::string className) : className_(std::move(className)) {}
  bool Intercepted(const std::string& url) const;
  // Shows the address as the newest page: forward entries are dropped.
  void Open(const std::string& url);
  void Deliver(void (IWebViewCallbacks::*call)(const std::string&), std::string text);

  std::string className_;
  std::weak_ptr<IWebViewCallbacks> bridge_;
  bool initialised_ = false;
  bool destroyed_ = false;
  bool visible_ = false;
  bool transparent_ = false;
  Margins margins_;
  std::vector<std::string> schemes_;
  std::vector<std::string> history_;
  int index_ = -1;
  std::string lastHtml_;
  std::vector<std::string> scripts_;
};

}  // namespace Lanternfall::Platform
