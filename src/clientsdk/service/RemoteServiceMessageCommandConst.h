/*
 * Names the commands that go out as the message argument of SendMessageCommand and reach the
 * game's delegate together with a std::any body.
 */
#pragma once

namespace Kestrix::ClientSDK {

// Names of the message commands through which the SDK tells the game what happened.
struct RemoteServiceMessageCommandConst {
  // The text itself is the contract: each constant becomes a std::string when passed on, so a
  // receiver has to compare contents, not pointers, and a changed value must change wherever that
  // text is matched.
  static constexpr const char* ClientDisconnected = "ClientDisconnected";
  static constexpr const char* PreHandleError = "PreHandleError";
  static constexpr const char* NewGameConfig = "NewGameConfig";
  static constexpr const char* GameConfigMismatched = "GameConfigMismatched";
  static constexpr const char* SessionExpired = "SessionExpired";
  static constexpr const char* NewLiveEventConfig = "NewLiveEventConfig";
  static constexpr const char* NewShopData = "NewShopData";
  static constexpr const char* NewPromotionPacks = "NewPromotionPacks";
  static constexpr const char* PromotionPackUpdated = "PromotionPackUpdated";
  static constexpr const char* NewShopConfig = "NewShopConfig";
  static constexpr const char* SyncPlayerMessage = "SyncPlayerMessage";
  static constexpr const char* SyncBroadcastMessage = "SyncBroadcastMessage";
  static constexpr const char* SubscriptionStateUpdated = "SubscriptionStateUpdated";
};

}  // namespace Kestrix::ClientSDK
