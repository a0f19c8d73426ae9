#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Handle.h"
#include "localization/manager/LocalizableString.h"
#include "ui/config/UIAlertConfig.h"
#include "ui/config/UIConfirmConfig.h"
#include "ui/core/UIView.h"
#include "ui/toolkit/UIList.h"

namespace Lanternfall::UI {

// The chapters of the player's current season in rows: the ones up to the
// current chapter replay after a confirm, later ones are locked, and one more
// button tells that more chapters are to come when the season ends below the
// game's announced total.
class UIChapterListView : public UIView {
 public:
  // The list's templates, by index.
  enum Template : int { OpenChapter = 0, LockedChapter = 1, RowBreak = 2, LaterChapters = 3, CurrentChapter = 4 };

  // One element of the list: its template and, for a chapter, its episode number.
  struct Element {
    Template style;
    int32_t number = 0;
    bool operator==(const Element&) const = default;
  };

  UIChapterListView() = default;
  UIChapterListView(const UIChapterListView&) = default;

  // Rebuilds the list, then opens.
  void Open() override;
  // The list's elements: the season's chapters in order (the open ones, the
  // last of them the current one, then locked ones), a row break before
  // each position p > cellsPerLine with p % cellsPerLine == 1, and the
  // later-chapters button when the last chapter is below the total.
  static std::vector<Element> Layout(const std::vector<int32_t>& open, const std::vector<int32_t>& all,
                                     int32_t totalChapters, int cellsPerLine);

  void OnChapterClicked(int chapterIndex);
  void OnLockedChapterClicked(int chapterIndex);
  void OnLaterChapterClicked(int chapterIndex);
  // The confirm's accepting button: switches to the chapter the tap chose.
  void JumpToChapter();
  // False reloads the game; true loads the player's (new) current episode.
  // It needs nothing of the view, which may be gone by the time a refused
  // switch's alert is answered.
  static void OnChapterCallBack(bool result);

  void RemapReferences(const engine::CloneMap& map) override {
    UIView::RemapReferences(map);
    map.Remap(list);
    map.Remap(confirmConfig);
    map.Remap(lockedAlertConfig);
    map.Remap(laterAlertConfig);
  }

  engine::Handle<UIList> list;
  // Its ExtraData carries the chosen episode number (an int) from the tap to the confirm.
  engine::Handle<UIConfirmConfig> confirmConfig;
  Framework::LocalizableString hintLocked;
  Framework::LocalizableString hintLater;
  // Kept with the screen; the hints are shown instead.
  engine::Handle<UIAlertConfig> lockedAlertConfig;
  engine::Handle<UIAlertConfig> laterAlertConfig;
  int cellsPerLine = 1;
};

}  // namespace Lanternfall::UI
