/*
 * Fills the chapter list and carries a tap through to the episode switch. Open turns the player's
 * episode numbers into elements with Layout and creates one list item for each. A tap on an open
 * chapter stores its number in the confirm's ExtraData, which JumpToChapter reads back when the
 * player accepts. The switch then reports to OnChapterCallBack, which loads the episode or reloads
 * the game. Taps on the other chapter buttons only show a hint.
 */
#include "ui/screens/UIChapterListView.h"

#include <any>
#include <deque>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "game/facade/DataCenter.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "game/shell/Player.h"
#include "ui/names/HintView.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/UIChapterButton.h"

namespace Lanternfall::UI {

namespace {

void ShowHint(const Framework::LocalizableString& hint) {
  if (HintView* view = HintView::GetView())
    view->Show(hint.localized());
  else
    engine::Log::Warning("No hint view for the chapter hint " + hint.localized());
}

}  // namespace

// Walks all chapters once while using up the open ones from the front. With open {1, 2}, all {1,
// 2, 3} and a total of 5, it gives OpenChapter 1, CurrentChapter 2, LockedChapter 3 and
// LaterChapters.
std::vector<UIChapterListView::Element> UIChapterListView::Layout(const std::vector<int32_t>& open,
                                                                 const std::vector<int32_t>& all,
                                                                 int32_t totalChapters, int cellsPerLine) {
  std::vector<Element> elements;
  // A row length below 1 set in the scene gives no breaks rather than a division by zero.
  auto rowBreakBefore = [&](int position) {
    // Positions count from 1 and include chapters only, not the breaks. With 3 cells per line the
    // breaks come before positions 4 and 7.
    if (cellsPerLine >= 1 && position > cellsPerLine && position % cellsPerLine == 1) elements.push_back({RowBreak});
  };
  std::deque<int32_t> left(open.begin(), open.end());
  for (size_t i = 0; i < all.size(); ++i) {
    rowBreakBefore(static_cast<int>(i) + 1);
    // Both lists must run in the same order: an open number that is not met stays at the front,
    // and every chapter after it counts as locked.
    if (!left.empty() && all[i] == left.front()) {
      // The size is read before the pop, so 1 means this is the last open chapter, the current
      // one.
      elements.push_back({left.size() == 1 ? CurrentChapter : OpenChapter, all[i]});
      left.pop_front();
    } else {
      elements.push_back({LockedChapter, all[i]});
    }
  }
  if (!all.empty() && all.back() < totalChapters) {
    // The extra button takes the next cell, so it can start a row itself: after 3 chapters at 3
    // per line it is position 4 and gets a break.
    rowBreakBefore(static_cast<int>(all.size()) + 1);
    elements.push_back({LaterChapters});
  }
  return elements;
}

void UIChapterListView::Open() {
  if (UIList* chapters = list.Get()) {
    chapters->Clear();
    Data::DataCenter& data = Data::DataCenter::Instance();
    const auto open = data.GetUnlockEpisodeNumberList();
    const auto all = data.GetEpisodeNumberList();
    const auto& config = GameGlobalConfigManager::Instance().CurrentConfig();
    // Missing episode lists count as empty, and a missing configuration gives a total of 0, which
    // leaves out the later-chapters button.
    for (const Element& element : Layout(open.value_or(std::vector<int32_t>()), all.value_or(std::vector<int32_t>()),
                                         config ? config->totalChapters : 0, cellsPerLine)) {
      engine::GameObject* item = chapters->Create(element.style);
      // These two carry no episode number, so there is nothing to set on their items.
      if (element.style == RowBreak || element.style == LaterChapters) continue;
      if (auto* button = item ? item->GetComponent<UIChapterButton>() : nullptr) button->SetIndex(element.number);
    }
  } else {
    engine::Log::Error(gameObject()->name() + ": no chapter list to fill");
  }
  UIView::Open();
}

void UIChapterListView::OnChapterClicked(int chapterIndex) {
  UIConfirmConfig* confirm = confirmConfig.Get();
  if (!confirm) return;
  // Stored as a plain int; JumpToChapter asks for exactly that type and would find nothing under
  // another integer type.
  confirm->ExtraData = chapterIndex;
  confirm->Show(UIConfirmView::Options::AutoClose);
}

void UIChapterListView::OnLockedChapterClicked(int) { ShowHint(hintLocked); }

void UIChapterListView::OnLaterChapterClicked(int) { ShowHint(hintLater); }

void UIChapterListView::JumpToChapter() {
  UIConfirmConfig* confirm = confirmConfig.Get();
  // The pointer form of any_cast gives null for an empty or differently typed value instead of
  // throwing.
  const int* episode = confirm ? std::any_cast<int>(&confirm->ExtraData) : nullptr;
  if (!episode) {
    engine::Log::Error(gameObject()->name() + ": no chapter was chosen");
    return;
  }
  Data::DataCenter::Instance().GetDataPlayer().OnSwitchEpisode(*episode, &UIChapterListView::OnChapterCallBack);
}

void UIChapterListView::OnChapterCallBack(bool result) {
  if (!result) {
    if (IScreenFlow* flow = ScreenFlow::Current()) flow->ReloadGame();
    return;
  }
  // Read only now, after the switch succeeded, so that the episode loaded is the one switched to.
  auto progression = Data::DataCenter::Instance().PlayerProgression();
  if (!progression) {
    engine::Log::Error("UIChapterListView: no player progression after the switch");
    return;
  }
  Player::Instance()->EpisodeLoading(progression->currentEpisode());
}

}  // namespace Lanternfall::UI
