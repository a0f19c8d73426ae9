/*
 * Carries the reply to GetAlbumInvitedData: one flag, false until set.
 */
#pragma once
#include "foundation/records/SerializableDataBase.h"

namespace LnF::Actions {

class AlbumInvitedData : public Kestrix::BaseGame::SerializableDataBase {
 public:
  bool Invited = false;  // "invited"
};

}  // namespace LnF::Actions
