/*
 * Declares the text names of the message categories for the record system.
 */
#include "foundation/PlayerMessageCategory.h"

#include "foundation/SerializableDataRegistration.h"

// A new enumerator needs its own line here to have a declared name; the text is a separate
// literal, so renaming an enumerator does not change it.
KX_ENUM(Kestrix::BaseGame::PlayerMessageCategory) {
  using Kestrix::BaseGame::PlayerMessageCategory;
  e.Member("AttachableMessage", PlayerMessageCategory::AttachableMessage);
  e.Member("IapRedeemMessage", PlayerMessageCategory::IapRedeemMessage);
  e.Member("TournamentReward", PlayerMessageCategory::TournamentReward);
  e.Member("ReferralCode", PlayerMessageCategory::ReferralCode);
  e.Member("NotificationMessage", PlayerMessageCategory::NotificationMessage);
}
