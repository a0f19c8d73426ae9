// The worker's reactions to sent actions and to the server's notification
// flags, each passed to the feature client it concerns.
#include "clientsdk/clients/HeartBeatActionClient.h"
#include "clientsdk/clients/IapActionClient.h"
#include "clientsdk/clients/KestrixShopActionClient.h"
#include "clientsdk/clients/LiveEventActionClient.h"
#include "clientsdk/clients/PlayerMessageActionClient.h"
#include "clientsdk/service/RemoteService.h"
#include "clientsdk/clients/WorldMessageActionClient.h"

namespace Kestrix::ClientSDK {

void RemoteService::PostponeHeartBeat(int64_t now) {
  // The client is optional: when GetActionClient finds none, the call does nothing.
  if (auto client = GetActionClient<HeartBeatActionClient>()) client->UpdateHeartBeatNextSentTime(now);
}

void RemoteService::PullPlayerMessagesNow() {
  if (auto client = GetActionClient<PlayerMessageActionClient>()) client->UpdatePullMessagesNextSentTime(true);
}

void RemoteService::PullBroadcastMessagesNow() {
  // Only the due time moves to the current second. The pull itself leaves from the client's
  // OnUpdate once the clock has passed that second, and not at all while the client is
  // disconnected, because AutoRefresh is then false.
  if (auto client = GetActionClient<WorldMessageActionClient>()) client->UpdatePullMessagesNextSentTime(true);
}

void RemoteService::PullLiveEvents() {
  if (auto client = GetActionClient<LiveEventActionClient>()) client->PullLiveEvent();
}

void RemoteService::RefreshPromotionPacks() {
  auto client = GetActionClient<KestrixShopActionClient>();
  // The null test has to stay first, since the second condition dereferences the client. With
  // promotion packs disabled nothing is refreshed.
  if (client && client->GetEnablePromotionPacks()) client->RefreshPromotionPacks();
}

void RemoteService::PullSubscriptionTransactions() {
  if (auto client = GetActionClient<IapActionClient>()) client->GetNewTransaction();
}

}  // namespace Kestrix::ClientSDK
