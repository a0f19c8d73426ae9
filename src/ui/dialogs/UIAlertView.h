#pragma once
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/text/TextAnchor.h"
#include "ui/core/NullableText.h"
#include "ui/dialogs/UIOneButtonView.h"

namespace Lanternfall::UI {

// The shared one-button alert. An alert asked for while another is up waits
// behind it and shows when that one closes, so no alert's action is lost.
// The back key closes the alert without its action, except for alerts shown
// with backKeyRunsAction (the error alerts), whose action is the only way on.
class UIAlertView : public UIOneButtonView {
 public:
  // Nothing happens without an instance. A none button text shows the default.
  static void Show(const NullableText& content, engine::TextAnchor contentAnchor, const NullableText& text,
                   std::function<void()> action, bool autoClose, bool backKeyRunsAction = false);
  static void Hide();
  static void SetDefaultText(std::string text) { defaultButtonText = std::move(text); }
  static UIAlertView* instance() { return instance_.Get(); }

  void Close() override;
  void Register() override;
  void Unregister() override;
  // The back key's handler.
  void OnBackKey();

  void RemapReferences(const engine::CloneMap& map) override {
    UIOneButtonView::RemapReferences(map);
    map.Remap(contentLabel);
    map.Remap(buttonTextLabel);
  }

  engine::Handle<engine::Label> contentLabel;
  engine::Handle<engine::Label> buttonTextLabel;
  static inline std::string defaultButtonText = "OK";

 protected:
  void Awake() override;

 private:
  struct Request {
    NullableText content;
    engine::TextAnchor contentAnchor;
    NullableText text;
    std::function<void()> action;
    bool autoClose;
    bool backKeyRunsAction;
  };
  void ShowRequest(Request request);

  static inline engine::Handle<UIAlertView> instance_;
  bool showing_ = false;
  bool backKeyRunsAction_ = false;
  std::deque<Request> waiting_;
};

}  // namespace Lanternfall::UI
