/*
 * Sends a click to one of two views, depending on whether the album data marks the player as
 * invited; without album data the code entry opens.
 */
#include "platform/social/UIInviteButton.h"

#include "game/data/PlayerAlbumProxy.h"
#include "game/facade/DataCenter.h"
#include "platform/social/UIInviteCodeView.h"

namespace Lanternfall::Platform {

void UIInviteButton::OnClick() {
  auto album = Data::DataCenter::Instance().PlayerAlbum();
  if (album && album->BeInvited()) {
    if (UI::UIAlertConfig* config = alert.Get()) config->Show(true);
    // Returns even when the alert is gone, so an invited player does not reach the code entry.
    return;
  }
  if (UIInviteCodeView* view = codeView.Get()) view->Open();
}

void UIInviteButton::RemapReferences(const engine::CloneMap& map) {
  map.Remap(codeView);
  map.Remap(alert);
}

}  // namespace Lanternfall::Platform
