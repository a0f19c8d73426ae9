/*
 * Keeps one shop view reachable through a static handle and lets its opener learn when it closes.
 * The view registers itself on waking and then hides, so callers get it from GetView and open it.
 */
#include "platform/shop/UIIAPView.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "platform/analytics/AppsFlyerUtility.h"
#include "platform/analytics/FacebookTracker.h"

namespace Lanternfall::Platform {

UIIAPView* UIIAPView::GetView() {
  if (!m_ActiveIAPView) m_ActiveIAPView = engine::Object::FindObjectOfType<UIIAPView>();
  return m_ActiveIAPView.Get();
}

void UIIAPView::Awake() {
  // Registered before hiding, so GetView can return the hidden view without a search.
  m_ActiveIAPView = this;
  gameObject()->SetActive(false);
}

void UIIAPView::OnDestroy() {
  // Cleared only if it still names this view, as a newer one may have taken its place.
  if (m_ActiveIAPView.Get() == this) m_ActiveIAPView.Reset();
  UI::UIView::OnDestroy();
}

void UIIAPView::OnEnable() {
  AppsFlyerUtility::TrackShopVisit();
  FacebookTracker::TrackShopVisit();
}

void UIIAPView::Open(std::function<void()> onClosed) {
  onClosed_ = std::move(onClosed);
  Open();
}

void UIIAPView::Close() {
  UI::UIView::Close();
  // The callback is emptied before it runs, so it fires once and may itself open the shop again
  // with a new one.
  if (auto closed = std::exchange(onClosed_, nullptr)) closed();
}

}  // namespace Lanternfall::Platform
