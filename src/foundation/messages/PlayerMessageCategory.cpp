/*
 * Ties the PlayerMessageCategory values to their names as text.
 */
#include "foundation/messages/PlayerMessageCategory.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_ENUM(Kestrix::BaseGame::PlayerMessageCategory) {
  using Kestrix::BaseGame::PlayerMessageCategory;
  // These texts must match what messages carry: the value 2, for example, stands beside
  // "TournamentReward".
  e.Member("AttachableMessage", PlayerMessageCategory::AttachableMessage);
  e.Member("IapRedeemMessage", PlayerMessageCategory::IapRedeemMessage);
  e.Member("TournamentReward", PlayerMessageCategory::TournamentReward);
  e.Member("ReferralCode", PlayerMessageCategory::ReferralCode);
  e.Member("NotificationMessage", PlayerMessageCategory::NotificationMessage);
}
