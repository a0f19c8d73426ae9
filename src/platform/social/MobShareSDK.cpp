/*
 * Signs a user in through the sharing kit in two steps. Login asks for the authorisation,
 * AuthHandler answers a success by asking for the user's information, and ShowUserHandler stores
 * that table and raises LoginCallback(true). A failure or cancel at either step goes through
 * EndUnlessSuccess, which raises LoginCallback(false). Initialize has to set the platform number
 * before Login uses it, and SocialID reads the stored table.
 */
#include "platform/social/MobShareSDK.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "platform/social/MobShareSDKUserInfoParser.h"
#include "platform/social/SocialPlatformFactory.h"

namespace Vantorel::Social {

namespace {

using engine::json::JsonValue;

// The user id is the social token the game server binds accounts by, and the
// kit's tables carry its access tokens: none of them goes into the log.
bool IsSecretKey(std::string_view key) {
  // Works on a lower-case copy, so "userID" and "accessToken" both match. "userid" must be the
  // whole key, while the other words may stand anywhere in it. The lambda takes an unsigned char
  // because std::tolower is undefined for negative values other than EOF.
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "userid" || lower.find("token") != std::string::npos || lower.find("secret") != std::string::npos ||
         lower.find("credential") != std::string::npos;
}

// Builds a masked copy and leaves the caller's table whole, as ShowUserHandler still has to store
// it. The recursion reaches nested tables and lists:
// {"userID":"7","info":{"token":"x","name":"A"}} keeps only the name "A" readable. The value of a
// secret key is replaced whole, even when it is a table itself.
JsonValue Redacted(const JsonValue& value) {
  if (value.IsObject()) {
    JsonValue copy = JsonValue::MakeObject();
    for (const auto& member : value.Members())
      copy.Set(member.name, IsSecretKey(member.name) ? JsonValue("<redacted>") : Redacted(member.value));
    return copy;
  }
  if (value.IsArray()) {
    JsonValue copy = JsonValue::MakeArray();
    for (const auto& item : value.Items()) copy.Append(Redacted(item));
    return copy;
  }
  return value;
}

std::string LogText(const JsonValue& data) { return Redacted(data).ToString(); }

// A table entry as the failure line shows it: a text as it is, nothing for none.
std::string EntryText(const JsonValue& data, std::string_view key) {
  // Data that is no table counts as having no entry. A value that is not a text is shown as its
  // JSON, so the number 12 gives "12".
  const JsonValue* value = data.IsObject() ? data.Find(key) : nullptr;
  if (!value || value->IsNull()) return "";
  if (value->IsString()) return std::string(value->AsString());
  return value->ToString();
}

const SocialPlatformRegistration registration("Vantorel.Social.MobShareSDK", [] { return std::make_shared<MobShareSDK>(); });

}  // namespace

MobShareSDK::Kit* MobShareSDK::CheckKit() const {
  if (!kit) {
    Kit* found = engine::Object::FindObjectOfType<Kit>();
    if (found) {
      kit = engine::Handle<Kit>(found);
      // The kit may outlive this platform.
      std::weak_ptr<const MobShareSDK> self = weak_from_this();
      found->authHandler = [self](int id, State state, int platform, const JsonValue& data) {
        // CheckKit is const, so the captured pointer is to a const object; the cast is needed to
        // call the handlers, which change state. A report that comes after the platform is gone
        // fails the lock and is dropped.
        if (auto p = std::const_pointer_cast<MobShareSDK>(self.lock())) p->AuthHandler(id, state, platform, data);
      };
      found->showUserHandler = [self](int id, State state, int platform, const JsonValue& data) {
        if (auto p = std::const_pointer_cast<MobShareSDK>(self.lock())) p->ShowUserHandler(id, state, platform, data);
      };
    }
  }
  return kit.Get();
}

void MobShareSDK::Initialize(const SocialConfig::SocialData& data) {
  // The configured enum value is used directly as the kit's platform number, so the two numberings
  // have to agree.
  platformType = static_cast<int>(data.loginPlatform);
}

bool MobShareSDK::IsLogined() const {
  Kit* k = CheckKit();
  return k && k->IsAuthorized(platformType);
}

Kestrix::BaseGame::Nullable<std::string> MobShareSDK::SocialID() const {
  // IsLogined asks the kit while this needs a table received in this run, so a user can count as
  // signed in and still have no id here.
  if (!userData) return std::nullopt;
  return MobShareSDKUserInfoParser::GetUserId(platformType, *userData);
}

void MobShareSDK::Login() {
  // CheckKit also installs the handlers, so they are in place before the kit can answer the
  // request.
  if (Kit* k = CheckKit()) k->Authorize(platformType);
}

void MobShareSDK::Logout() {
  if (Kit* k = CheckKit()) k->CancelAuthorize(platformType);
}

void MobShareSDK::AuthHandler(int reqID, State state, int platform, const JsonValue& data) {
  (void)reqID;
  if (state != State::Success) {
    EndUnlessSuccess(state, data, "auth cancel !~!~~~~~~");
    return;
  }
  engine::Log::Info("auth success");
  engine::Log::Info(LogText(data));
  // Signed in only once the user's information has come too.
  if (Kit* k = CheckKit()) k->GetUserInfo(platform);
}

void MobShareSDK::ShowUserHandler(int reqID, State state, int platform, const JsonValue& data) {
  (void)reqID;
  if (state != State::Success) {
    EndUnlessSuccess(state, data, "get user Info cancel !~!~~~~~~");
    return;
  }
  engine::Log::Info(Kestrix::BaseGame::EnumToString(static_cast<SocialPlatformType>(platform)) +
                    "  get user info success");
  engine::Log::Info(LogText(data));
  // Stored before the event is raised, so a listener can already read SocialID from inside its
  // callback.
  userData = std::make_shared<const JsonValue>(data);
  loginCallback.Invoke(true);
}

std::string MobShareSDK::FailureLine(const JsonValue& data) {
  // With the msg "no net" and no stack, the line reads "fail! throwable stack = ; error msg = no
  // net".
  return "fail! throwable stack = " + EntryText(data, "stack") + "; error msg = " + EntryText(data, "msg");
}

void MobShareSDK::EndUnlessSuccess(State state, const JsonValue& data, const char* cancelLine) {
  if (state == State::Fail)
    engine::Log::Error(FailureLine(data));
  else if (state == State::Cancel)
    engine::Log::Info(cancelLine);
  else
    return;
  // Reached for Fail and Cancel alone; for another state the sign-in is still open, and raising
  // false would end it early for the listeners.
  loginCallback.Invoke(false);
}

}  // namespace Vantorel::Social
