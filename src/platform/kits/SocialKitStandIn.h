#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/json/JsonValue.h"
#include "foundation/records/SerializableDataBase.h"
#include "platform/kits/SignInAnswer.h"
#include "platform/kits/SocialKitShareContent.h"

namespace Lanternfall::Platform {

// The report states of the social sign-in and sharing kit.
enum class SocialKitState { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

// Stands in for the social sign-in and sharing kit's component in the scene.
// No social network exists here: requests are answered, in a later frame on
// the main thread, as the answer commands say (failure until told otherwise).
class SocialKitStandIn : public engine::Component {
 public:
  static constexpr const char* kNoKit = "no sign-in kit on this device";
  // (request id, state, kit platform number, data table).
  using Handler = std::function<void(int, SocialKitState, int, const engine::json::JsonValue&)>;

  // The sign-in result and user-information handlers the kit reports to.
  Handler authHandler;
  Handler showUserHandler;
  // The share result handler.
  Handler shareHandler;

  // The platform numbers the kit knows, in its order.
  static const std::vector<int>& Platforms();

  // The kit's operations; the requests return their request id.
  int Authorize(int platform);
  void CancelAuthorize(int platform);
  bool IsAuthorized(int platform) const;
  int GetUserInfo(int platform);
  // The platform menu offering the platforms (every one when none or empty)
  // at a screen position, and the share editor of one platform.
  int ShowPlatformList(const Kestrix::BaseGame::Nullable<std::vector<int>>& platforms,
                       const SocialKitShareContent& content, int x, int y);
  int ShowShareContentEditor(int platform, const SocialKitShareContent& content);

  // Commands: what the next sign-ins and user-information requests answer,
  // the user a platform signs in as ("userID" of its user information), and
  // an authorisation kept from an earlier run.
  void SetAuthorizeAnswer(SignInAnswer answer) { authorizeAnswer_ = answer; }
  void SetUserInfoAnswer(SignInAnswer answer) { userInfoAnswer_ = answer; }
  // What the next shares answer (success until told otherwise): a menu's
  // success reports its first offered platform that is not hidden.
  void SetShareAnswer(SignInAnswer answer) { shareAnswer_ = answer; }
  void SetUser(int platform, std::string userId) { users_[platform] = std::move(userId); }
  void SetAuthorized(int platform, bool authorized);

  // Requests not answered yet.
  size_t pending() const { return queue_.size(); }
  // The contents shared so far, in order.
  const std::vector<SocialKitShareContent>& shares() const { return shares_; }
  // Requests made so far, as "authorize 1", "cancel 1", "user info 1",
  // "share menu 1 at 100,100" (the offered platforms, "all" for every one),
  // "share editor 1".
  const std::vector<std::string>& requests() const { return requests_; }

 protected:
  void Update() override;

 private:
  enum class Kind { Authorize, UserInfo, Share };
  struct Request {
    int id;
    Kind kind;
    int platform;
    SignInAnswer answer;
  };
  void Answer(const Request& request);

  SignInAnswer authorizeAnswer_ = SignInAnswer::Fail;
  SignInAnswer userInfoAnswer_ = SignInAnswer::Success;
  SignInAnswer shareAnswer_ = SignInAnswer::Success;
  std::vector<SocialKitShareContent> shares_;
  std::map<int, std::string> users_;
  std::map<int, bool> authorized_;
  std::vector<Request> queue_;
  std::vector<std::string> requests_;
  int nextId_ = 1;
};

}  // namespace Lanternfall::Platform
