#pragma once
// The server's answers to actions, by action class. Replay actions without an
// entry run their registered handler; an entry may check and prepare the
// action around that run. Add an entry to answer another action.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>
#include <string>

#include "foundation/actions/ActionItem.h"
#include "foundation/actions/BaseAction.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {
class ProcessMessageAction;
}

namespace LnF::Server {

class PlayerService;
class ServerProfileRecord;
struct LiveSession;

// A change to another player's profile, made under that profile's own lock
// once the batch that asks for it is stored.
using ProfileChange = std::function<void(ServerProfileRecord&)>;
using ProfileChanges = std::vector<std::pair<std::string, ProfileChange>>;

struct ActionCall {
  PlayerService& service;
  // The working copy; what an answer changes here is stored with the batch.
  ServerProfileRecord& profile;
  LiveSession& live;
  const Kestrix::BaseGame::ActionItem& item;
  Kestrix::BaseGame::BaseAction& action;
  int64_t now = 0;
  // Runs the action's replay handler in a context of the item's time (null
  // result when the action has no handler).
  std::function<std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>()> runHandler;
  // Changes to other profiles (by profile id) this batch makes.
  ProfileChanges* afterBatch = nullptr;
  // Profiles this batch makes, stored once the batch is.
  std::vector<std::shared_ptr<ServerProfileRecord>>* newProfiles = nullptr;
};

// Throws BaseActionException to refuse; the code becomes the item's answer.
using ActionAnswer = std::function<std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>(ActionCall&)>;

class ActionAnswers {
 public:
  // Heartbeat, tracks, profile name, player messages (pull and claim), shop
  // refresh, referral code, purchase redemption, logout and account binding.
  static ActionAnswers Defaults();

  void Add(std::type_index actionType, ActionAnswer answer) { answers[actionType] = std::move(answer); }
  template <class T>
  void Add(std::function<std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>(ActionCall&, T&)> answer) {
    Add(typeid(T), [answer](ActionCall& call) { return answer(call, static_cast<T&>(call.action)); });
  }
  const ActionAnswer* Find(std::type_index actionType) const {
    auto it = answers.find(actionType);
    return it == answers.end() ? nullptr : &it->second;
  }

  // Checks a claim against the server's stored copy of the message and puts
  // that copy's items into the action, so the handler grants what the server
  // sent. Throws BaseActionException for an unknown, claimed, expired or
  // altered message.
  static void PrepareMessageClaim(const ServerProfileRecord& profile, Kestrix::BaseGame::ProcessMessageAction& action,
                                  int64_t now);

 private:
  std::unordered_map<std::type_index, ActionAnswer> answers;
};

}  // namespace LnF::Server
