/*
 * Requests enter queue_ with the answer configured at that moment; Update later drains the queue,
 * and Answer builds the data table and calls the handler for the request's kind. The queued
 * requests share one id counter, and the handler gets the id its caller was given, so reports can
 * be paired with requests. A sign-in marks its platform in authorized_ when its success is
 * answered, not when it is asked for.
 */
#include "platform/kits/SocialKitStandIn.h"

#include <algorithm>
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
  // The answer is copied now, so a later SetAuthorizeAnswer does not alter this request. nextId_
  // advances in the return, after the push, so the first request is both queued and returned as 1.
  queue_.push_back({nextId_, Kind::Authorize, platform, authorizeAnswer_});
  return nextId_++;
}

void SocialKitStandIn::CancelAuthorize(int platform) {
  requests_.push_back("cancel " + std::to_string(platform));
  // Takes effect at once and queues no report. A sign-in still in the queue can authorise the
  // platform again when it is answered.
  authorized_.erase(platform);
}

bool SocialKitStandIn::IsAuthorized(int platform) const {
  auto found = authorized_.find(platform);
  return found != authorized_.end() && found->second;
}

int SocialKitStandIn::GetUserInfo(int platform) {
  requests_.push_back("user info " + std::to_string(platform));
  queue_.push_back({nextId_, Kind::UserInfo, platform, userInfoAnswer_});
  return nextId_++;
}

const std::vector<int>& SocialKitStandIn::Platforms() {
  static const std::vector<int> platforms{1, 6, 10, 11, 22, 23, 24, 37, 43};
  return platforms;
}

int SocialKitStandIn::ShowPlatformList(const Kestrix::BaseGame::Nullable<std::vector<int>>& platforms,
                                       const SocialKitShareContent& content, int x, int y) {
  std::string offered;
  std::vector<int> candidates = platforms && !platforms->empty() ? *platforms : Platforms();
  if (platforms && !platforms->empty())
    for (int p : *platforms) offered += (offered.empty() ? "" : ",") + std::to_string(p);
  else
    offered = "all";
  requests_.push_back("share menu " + offered + " at " + std::to_string(x) + "," + std::to_string(y));
  shares_.push_back(content);
  // Stays 0 when the content hides every candidate; the share is queued even then. With no list
  // given and "1" and "6" hidden, the menu reports 10.
  int reported = 0;
  for (int p : candidates) {
    const std::string text = std::to_string(p);
    if (std::find(content.hidePlatforms.begin(), content.hidePlatforms.end(), text) == content.hidePlatforms.end()) {
      reported = p;
      break;
    }
  }
  queue_.push_back({nextId_, Kind::Share, reported, shareAnswer_});
  return nextId_++;
}

int SocialKitStandIn::ShowShareContentEditor(int platform, const SocialKitShareContent& content) {
  requests_.push_back("share editor " + std::to_string(platform));
  shares_.push_back(content);
  queue_.push_back({nextId_, Kind::Share, platform, shareAnswer_});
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
  // The swap empties queue_ before the handlers run, so a handler can push requests without
  // disturbing the loop, and pending() no longer counts this batch.
  due.swap(queue_);
  for (const Request& request : due) Answer(request);
}

void SocialKitStandIn::Answer(const Request& request) {
  using engine::json::JsonValue;
  const Handler& handler = request.kind == Kind::UserInfo ? showUserHandler
                           : request.kind == Kind::Share  ? shareHandler
                                                          : authHandler;
  JsonValue data = JsonValue::MakeObject();
  // The Cancel case changes nothing below, so its handler receives this state and an empty object.
  SocialKitState state = SocialKitState::Cancel;
  switch (request.answer) {
    case SignInAnswer::Success: {
      state = SocialKitState::Success;
      auto user = users_.find(request.platform);
      const std::string id = user != users_.end() ? user->second : "player-" + std::to_string(request.platform);
      data.Set("userID", JsonValue(id));
      if (request.kind == Kind::Share) {
        // Starts the table afresh, because a share reports its platform and not the userID set
        // above.
        data = JsonValue::MakeObject();
        data.Set("platform", JsonValue(static_cast<int64_t>(request.platform)));
      } else if (request.kind == Kind::UserInfo) {
        data.Set("nickname", JsonValue("Stand-in player"));
      } else {
        // Set before the handler is called, so IsAuthorized already answers true inside it.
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
