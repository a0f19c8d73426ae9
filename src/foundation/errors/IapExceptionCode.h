/*
 * Numbers the purchase failures from a literal start, without the shared range header. The other
 * members count up from there, so the last one, SubscribeBundleIdInvalid, is 0x11001 + 18 =
 * 0x11013; a member inserted earlier would shift it.
 */
#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// Codes of the purchase range, consecutive from 0x11001.
enum class IapExceptionCode : int32_t {
  Unkonwn = 0x11001,
  ProfileIdInvalid,
  TransactionIdInvalid,
  TransactionIdDuplicate,
  BundleIdEmpty,
  RedeemDelegateInvalid,
  RedeemDelegateError,
  StoreNotSupported,
  RequestMissDeviceId,
  RequestMissPrice,
  PendingTransactionInvalid,
  PendingTransactionDisorder,
  RedeemOfferError,
  AppleTokenMissed,
  AppleValidationFailed,
  ValidationNotSupported,
  RequestMissGeneration,
  SubscribeDelegateInvalid,
  SubscribeBundleIdInvalid,
};

}  // namespace Kestrix::BaseGame
