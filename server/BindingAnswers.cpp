#include "server/BindingAnswers.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "engine/crypto/Digest.h"
#include "foundation/login/PlatformBindBlankAction.h"
#include "foundation/login/PlatformBindExistAction.h"
#include "foundation/login/PlatformBindNewProfileAction.h"
#include "foundation/login/PlatformBindQueryStatusAction.h"
#include "foundation/login/PlatformBindQueryTokenAction.h"
#include "foundation/login/PlatformBindQueryTokenResponse.h"
#include "foundation/login/PlatformBindResponse.h"
#include "foundation/login/PlatformBindStatusResponse.h"
#include "server/ActionAnswers.h"
#include "server/PlayerService.h"
#include "server/ProfileStore.h"
#include "server/ServerRecords.h"

namespace LnF::Server {

using namespace Kestrix::BaseGame;

namespace {

using Result = std::shared_ptr<SerializableDataBase>;

bool HasText(const Nullable<std::string>& text) { return text && !text->empty(); }

ServerProfileRecord::AccountList& AccountsOf(ServerProfileRecord& profile) {
  if (!profile.boundAccounts) profile.boundAccounts.emplace();
  return *profile.boundAccounts;
}

std::shared_ptr<ServerBoundAccount> AccountOn(ServerProfileRecord& profile, AccountServicePlatform platform) {
  for (const auto& account : AccountsOf(profile))
    if (account && account->platform == platform) return account;
  return nullptr;
}

bool Holds(ServerProfileRecord& profile, AccountServicePlatform platform, const std::string& digest) {
  auto account = AccountOn(profile, platform);
  return account && account->tokenDigest == digest;
}

// The profile the account is bound to: the batch's own working copy, or the
// stored record of another profile; null when the account is bound to none.
std::shared_ptr<ServerProfileRecord> OwnerOf(ActionCall& call, AccountServicePlatform platform,
                                             const std::string& digest, bool& own) {
  own = Holds(call.profile, platform, digest);
  if (own) return nullptr;
  for (const auto& id : call.service.Store().ProfileIds()) {
    if (id == call.profile.profileId) continue;
    auto other = call.service.Store().ReadStored(id);
    if (other && Holds(*other, platform, digest)) return other;
  }
  return nullptr;
}

void Hold(ServerProfileRecord& profile, AccountServicePlatform platform, const std::string& digest) {
  auto account = std::make_shared<ServerBoundAccount>();
  account->platform = platform;
  account->tokenDigest = digest;
  AccountsOf(profile).push_back(std::move(account));
}

// A bind's answer, failed until the bind says otherwise.
std::shared_ptr<PlatformBindResponse> FailedReply(AccountServicePlatform platform, const Nullable<std::string>& token) {
  auto reply = std::make_shared<PlatformBindResponse>();
  reply->TargetPlatform = platform;
  reply->BindToken = token;
  reply->Result = PlatformBindResult::EFailed;
  return reply;
}

// A request to move the device to another profile names a token, and the
// device that is logged in: only that one may be moved.
template <class Action>
bool MovesLoggedInDevice(const ActionCall& call, const Action& action) {
  return HasText(action.AccountServiceToken) && HasText(action.DeviceId) && action.DeviceId == call.profile.deviceId &&
         static_cast<int32_t>(action.DevicePlatform) == call.profile.platform;
}

Result QueryToken(ActionCall& call, PlatformBindQueryTokenAction& action) {
  // What the profile holds on the platform, none when it holds nothing. Only
  // the digest is kept, so the digest stands for the token.
  auto reply = std::make_shared<PlatformBindQueryTokenResponse>();
  reply->Platform = action.AccountServicePlatform;
  if (auto account = AccountOn(call.profile, action.AccountServicePlatform)) reply->PlatformToken = account->tokenDigest;
  return reply;
}

Result QueryStatus(ActionCall& call, PlatformBindQueryStatusAction& action) {
  auto reply = std::make_shared<PlatformBindStatusResponse>();
  reply->Platform = action.AccountServicePlatform;
  reply->SocialToken = action.AccountServiceToken;
  if (!HasText(action.AccountServiceToken)) return reply;
  bool own = false;
  auto owner = OwnerOf(call, action.AccountServicePlatform, BindingAnswers::TokenDigest(*action.AccountServiceToken), own);
  if (own) reply->BoundProfileId = call.profile.profileId;
  else if (owner) reply->BoundProfileId = owner->profileId;
  return reply;
}

Result BindBlank(ActionCall& call, PlatformBindBlankAction& action) {
  auto reply = FailedReply(action.AccountServicePlatform, action.AccountServiceToken);
  if (!HasText(action.AccountServiceToken)) return reply;

  const std::string digest = BindingAnswers::TokenDigest(*action.AccountServiceToken);
  bool own = false;
  auto owner = OwnerOf(call, action.AccountServicePlatform, digest, own);
  if (own) {
    reply->Result = PlatformBindResult::EAlreadyBoundSameToken;
    return reply;
  }
  if (AccountOn(call.profile, action.AccountServicePlatform)) {
    reply->Result = PlatformBindResult::EAlreadyBoundAnotherToken;
    return reply;
  }
  if (owner) {
    // Bound to another profile: moved only when the player asked for it.
    if (!action.UnBindPreviousProfile) return reply;
    // Changed after the batch, under the other profile's own lock.
    if (call.afterBatch && owner->profileId) {
      const auto platform = action.AccountServicePlatform;
      call.afterBatch->emplace_back(*owner->profileId, [platform, digest](ServerProfileRecord& profile) {
        std::erase_if(AccountsOf(profile), [&](const auto& account) {
          return account && account->platform == platform && account->tokenDigest == digest;
        });
      });
    }
  }
  Hold(call.profile, action.AccountServicePlatform, digest);
  reply->Result = PlatformBindResult::ESuccess;
  return reply;
}

// Switches the device to the profile the account is bound to: that profile
// takes the device over, and the current one gives it up, so the device's
// next login lands on the account's profile.
Result BindExist(ActionCall& call, PlatformBindExistAction& action) {
  auto reply = FailedReply(action.AccountServicePlatform, action.AccountServiceToken);
  if (!MovesLoggedInDevice(call, action)) return reply;
  bool own = false;
  auto owner = OwnerOf(call, action.AccountServicePlatform, BindingAnswers::TokenDigest(*action.AccountServiceToken), own);
  if (own) {
    reply->Result = PlatformBindResult::EAlreadyBoundSameToken;
    return reply;
  }
  if (!owner || !owner->profileId || !call.afterBatch) return reply;
  const int32_t platform = call.profile.platform;
  const std::string device = *action.DeviceId;
  call.profile.deviceId = std::nullopt;
  call.afterBatch->emplace_back(*owner->profileId, [platform, device](ServerProfileRecord& profile) {
    profile.platform = platform;
    profile.deviceId = device;
  });
  reply->Result = PlatformBindResult::ESuccess;
  return reply;
}

// Gives the device a new profile that holds the account: the new profile
// takes the device over and the current one gives it up (keeping its own
// accounts, through which it can be switched back to), so the device's next
// login lands on the new profile.
Result BindNewProfile(ActionCall& call, PlatformBindNewProfileAction& action) {
  auto reply = FailedReply(action.AccountServicePlatform, action.AccountServiceToken);
  if (!MovesLoggedInDevice(call, action)) return reply;
  const std::string digest = BindingAnswers::TokenDigest(*action.AccountServiceToken);
  bool own = false;
  auto owner = OwnerOf(call, action.AccountServicePlatform, digest, own);
  if (own) {
    reply->Result = PlatformBindResult::EAlreadyBoundSameToken;
    return reply;
  }
  // An account another profile holds is switched to, never copied.
  if (owner || !call.newProfiles) return reply;
  auto profile = call.service.NewProfile(call.profile.platform, *action.DeviceId);
  Hold(*profile, action.AccountServicePlatform, digest);
  call.profile.deviceId = std::nullopt;
  call.newProfiles->push_back(std::move(profile));
  reply->Result = PlatformBindResult::ESuccess;
  return reply;
}

}  // namespace

std::string BindingAnswers::TokenDigest(const std::string& token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return engine::crypto::ToHex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

void BindingAnswers::AddTo(ActionAnswers& answers) {
  answers.Add<PlatformBindQueryTokenAction>(QueryToken);
  answers.Add<PlatformBindQueryStatusAction>(QueryStatus);
  answers.Add<PlatformBindBlankAction>(BindBlank);
  answers.Add<PlatformBindExistAction>(BindExist);
  answers.Add<PlatformBindNewProfileAction>(BindNewProfile);
}

}  // namespace LnF::Server
