#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/text/TextAnchor.h"
#include "ui/core/NullableText.h"
#include "ui/dialogs/UITwoButtonView.h"

namespace Lanternfall::UI {

// The shared two-button confirm with its queue. A request that arrives while
// another shows overrides it (a Keep request comes back afterwards), waits
// while a hide is under way, or is dropped when the shown one cannot be
// overridden. The next waiting request shows about 1 ms after the view's
// object has gone inactive, on the main thread; waiting requests come back
// newest first. The back key hides the confirm through the queue without
// running either action.
class UIConfirmView : public UITwoButtonView {
 public:
  enum class Options : int32_t {
    Null = 0,
    AutoClose = 1,
    Keep = 2,
    CannotOverride = 4,
  };
  friend constexpr Options operator|(Options a, Options b) {
    return static_cast<Options>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
  }
  friend constexpr Options operator&(Options a, Options b) {
    return static_cast<Options>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
  }
  friend constexpr Options operator~(Options a) { return static_cast<Options>(~static_cast<int32_t>(a)); }
  static constexpr bool Has(Options set, Options flag) { return (set & flag) != Options::Null; }

  struct Data {
    NullableText content;
    engine::TextAnchor contentAnchor = engine::TextAnchor::MiddleCenter;
    NullableText leftText;
    std::function<void()> leftAction;
    NullableText rightText;
    std::function<void()> rightAction;
    Options options = Options::Null;
  };

  // Nothing happens without an instance.
  static void Show(const NullableText& content, engine::TextAnchor contentAnchor, const NullableText& leftText,
                   std::function<void()> leftAction, const NullableText& rightText,
                   std::function<void()> rightAction, Options options);
  // Puts the shown request away; the queue moves on once the object is inactive.
  static void Hide();
  static void SetDefaultText(std::string left, std::string right) {
    defaultLeftText = std::move(left);
    defaultRightText = std::move(right);
  }
  static UIConfirmView* instance() { return instance_.Get(); }

  void Register() override;
  void Unregister() override;

  static inline std::string defaultLeftText = "No";
  static inline std::string defaultRightText = "Yes";

  std::shared_ptr<Data> current;
  bool waittingClose = false;
  // Last in, first out.
  std::vector<std::shared_ptr<Data>> waittingStack;

 protected:
  void Awake() override;
  void OnDisable() override;
  void Dismiss() override { Hide(); }

 private:
  void ShowData(const std::shared_ptr<Data>& data);
  void OpenNext(std::shared_ptr<Data> data);
  // Once the view is gone: pops the next waiting request, if any.
  void MoveOn();

  static inline engine::Handle<UIConfirmView> instance_;
};

}  // namespace Lanternfall::UI
