#include "platform/kits/SocialKitStandIn.h"

#include <utility>

namespace Lanternfall::Platform {

namespace {

engine::json::JsonValue Failure() {
  engine::json::JsonValue data = engine::json::JsonValue::MakeObject();
  data.Set("stack", engine::json::JsonValue("SocialKitStandIn"));
  data.Set("msg", engine::json::JsonValue(SocialKitStandIn::kNoKit));
  return data;
}

}  // namespace

int SocialKitStandIn::Authorize(int platform) {
  requests_.push_back("authorize " + std::to_string(platform));
  queue_.push_back({nextId_, false, platform, authorizeAnswer_});
  return nextId_++;
}

void SocialKitStandIn::CancelAuthorize(int platform) {
  requests_.push_back("cancel " + std::to_string(platform));
  authorized_.erase(platform);
}

bool SocialKitStandIn::IsAuthorized(int platform) const {
  auto found = authorized_.find(platform);
  return found != authorized_.end() && found->second;
}

int SocialKitStandIn::GetUserInfo(int platform) {
  requests_.push_back("user info " + std::to_string(platform));
  queue_.push_back({nextId_, true, platform, userInfoAnswer_});
  return nextId_++;
}

void SocialKitStandIn::SetAuthorized(int platform, bool authorized) {
  if (authorized)
    authorized_[platform] = true;
  else
    authorized_.erase(platform);
}

void SocialKitStandIn::Update() {
  // Requests made while answering wait for the next frame, as a kit's would.
  std::vector<Request> due;
  due.swap(queue_);
  for (const Request& request : due) Answer(request);
}

void SocialKitStandIn::Answer(const Request& request) {
  using engine::json::JsonValue;
  const Handler& handler = request.userInfo ? showUserHandler : authHandler;
  JsonValue data = JsonValue::MakeObject();
  SocialKitState state = SocialKitState::Cancel;
  switch (request.answer) {
    case SignInAnswer::Success: {
      state = SocialKitState::Success;
      auto user = users_.find(request.platform);
      const std::string id = user != users_.end() ? user->second : "player-" + std::to_string(request.platform);
      data.Set("userID", JsonValue(id));
      if (request.userInfo) {
        data.Set("nickname", JsonValue("Stand-in player"));
      } else {
        authorized_[request.platform] = true;
        data.Set("token", JsonValue("stand-in-token-" + id));
      }
      break;
    }
    case SignInAnswer::Fail:
      state = SocialKitState::Fail;
      data = Failure();
      break;
    case SignInAnswer::Cancel:
      break;
  }
  if (handler) handler(request.id, state, request.platform, data);
}

}  // namespace Lanternfall::Platform
