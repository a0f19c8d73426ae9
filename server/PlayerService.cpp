#include "server/PlayerService.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include "engine/device/Log.h"
#include "engine/json/JsonValue.h"
#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionChannel.h"
#include "foundation/actions/ActionItem.h"
#include "foundation/actions/ActionResponse.h"
#include "foundation/actions/ActorAction.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/errors/CoreActionExceptionCode.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/actions/GameActionResponseContainer.h"
#include "foundation/config/GameConfigResponseDTO.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/records/JsonSerializeOptions.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/login/LoginResponseDTO.h"
#include "foundation/world/PlayerData.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/actions/PlayerNotificationFlags.h"
#include "foundation/login/PlayerPreferenceDTO.h"
#include "foundation/login/PlayerProfileDTO.h"
#include "foundation/actions/ReplayAction.h"
#include "foundation/actions/RunActionParamDTO.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/errors/SessionServiceExceptionCode.h"
#include "foundation/errors/ExtenedServiceExceptionCode.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/redirect/TargetServer.h"
#include "foundation/redirect/TargetServerResponse.h"
#include "foundation/redirect/TargetServerResponseStatus.h"
#include "server/ConfigDocument.h"
#include "server/RequestAuth.h"
#include "server/ServerIds.h"

namespace LnF::Server {

using namespace Kestrix::BaseGame;

namespace {

constexpr const char* kLog = "[GameServer] ";

int32_t Code(CoreActionExceptionCode c) { return static_cast<int32_t>(c); }
int32_t Code(SessionServiceExceptionCode c) { return static_cast<int32_t>(c); }
int32_t Code(GameActionExceptionCode c) { return static_cast<int32_t>(c); }

[[noreturn]] void Refuse(int32_t code, const std::string& message) { throw BaseActionException(code, message); }

std::shared_ptr<SerializableDataLibrary> Library() {
  auto lib = SerializableDataLibrary::Instance();
  if (!lib) throw std::logic_error("the record registry is not built");
  return lib;
}

// Replies are read leniently by the client; requests are read the same way so
// that an unknown action class is one item's refusal, not the whole batch's.
const JsonSerializeOptions& Lenient() {
  static const JsonSerializeOptions options = [] {
    JsonSerializeOptions o;
    o.ignoreMissedClass = true;
    o.ignoreUndefinedEnumType = true;
    return o;
  }();
  return options;
}

std::string ToText(const SerializableDataBase& record) {
  Nullable<std::string> text;
  if (!Library()->SerializeToJsonString(&record, text) || !text) throw std::runtime_error("a reply could not be written");
  return *text;
}

std::string Reply(std::vector<std::shared_ptr<ActionResponse>> responses) {
  RunActionResponseDTO reply;
  reply.Data->Responses = std::move(responses);
  return ToText(reply);
}

std::string TopLevelError(int32_t code, const std::string& message) {
  RunActionResponseDTO reply;
  reply.ErrorCode = code;
  reply.ErrorMessage = message;
  return ToText(reply);
}

std::shared_ptr<PlayerProfileDTO> CopyOf(const std::shared_ptr<PlayerProfileDTO>& data) {
  if (!data) return std::make_shared<PlayerProfileDTO>();
  auto copy = Library()->SerializeFromJsonString<PlayerProfileDTO>(ToText(*data));
  if (!copy) throw std::runtime_error("the stored player data cannot be read back");
  return copy;
}

// The record reader reads an object with no member of its class as none, so an
// action without parameters ({"s_t":"LogoutRequest"}) arrives as none. Its
// class name still says what was sent: such an action is its class's fresh record.
void RecoverMemberlessActions(const std::string& body, std::vector<std::shared_ptr<ActionItem>>& items) {
  bool missing = false;
  for (const auto& item : items) missing = missing || (item && !item->Action);
  if (!missing) return;
  auto lib = Library();
  const GameDataClassHierarchy* base = lib->GetDataClassHierarchyByType(typeid(BaseAction));
  engine::json::JsonValue tree = engine::json::JsonValue::Parse(body);
  const engine::json::JsonValue* actions = tree.IsObject() ? tree.Find("actions") : nullptr;
  if (!actions || !actions->IsArray() || actions->Size() != items.size()) return;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i] || items[i]->Action) continue;
    const auto& entry = actions->Items()[i];
    const auto* action = entry.IsObject() ? entry.Find("action") : nullptr;
    const auto* name = action && action->IsObject() ? action->Find(SerializableDataLibrary::JsonReservedClassTypeKey) : nullptr;
    if (!name || !name->IsString() || action->Size() != 1) continue;
    const GameDataClassHierarchy* cls = lib->GetDataClassHierarchy(name->AsString());
    if (!cls || !base || !cls->DerivesFrom(*base)) continue;
    items[i]->Action = std::dynamic_pointer_cast<BaseAction>(cls->Create());
  }
}

std::string ActionName(const BaseAction& action) {
  auto name = Library()->GetDataClassNameByType(typeid(action));
  return name.value_or(typeid(action).name());
}

}  // namespace

PlayerService::PlayerService(ServerOptions opts) : options(std::move(opts)), store(options.dataDir) {
  if (!options.settings) throw std::runtime_error("the server needs the deployment settings");
  if (!SerializableDataLibrary::Instance()) SerializableDataLibrary::CreateInsance();
  // Configuration signatures are keyed by the installed settings.
  if (!DeploymentSettings::Current()) DeploymentSettings::SetCurrent(*options.settings);

  if (!options.configDocument.empty()) {
    LoadedConfigs loaded = ConfigDocument::Load(options.configDocument);
    configs = loaded.configs;
    configVersion = loaded.version;
  } else {
    configs = options.configs ? options.configs : std::make_shared<GameConfigCollection>();
    configVersion = options.configVersion;
  }

  store.Open();
  for (const auto& problem : store.Problems()) engine::Log::Error(std::string(kLog) + "profile left unread: " + problem);

  // The same registries the client builds: every action, and the handlers of
  // classes in the game's namespace.
  actionLibrary = std::make_shared<ActionLibrary>(std::nullopt, std::vector<std::type_index>{});
  preHandlers = std::make_unique<PreHandleLibrary>(actionLibrary);
  preHandlers->AddNamespacePrefix("LnF");
  preHandlers->InitLibrary(std::nullopt);
  answers = ActionAnswers::Defaults();
}

int64_t PlayerService::Now() const {
  if (options.clock) return options.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// ---------------------------------------------------------------------------
// Login

std::shared_ptr<ServerProfileRecord> PlayerService::NewProfile(int32_t platform, const std::string& deviceId) {
  if (!PlayerDataFactory::Instance())
    Refuse(Code(GameActionExceptionCode::PlayerNewProfileFailed), "The server has no player-data factory");
  auto profile = std::make_shared<ServerProfileRecord>();
  profile->profileId = ServerIds::NewGuid();
  profile->platform = platform;
  profile->deviceId = deviceId;
  profile->profileName = "Player";
  profile->createdTime = Now();
  try {
    PlayerData data(configs);
    // Its own generator: the session's starts at the seed the client is sent.
    data.OnNewPlayer(*profile->profileId, std::make_shared<GLibcRandR>(ServerIds::NewSeed()), Now(),
                     std::make_shared<WakeClient>());
    profile->gameData = data.SaveToPlayerProfileDTO();
  } catch (const std::exception& e) {
    Refuse(Code(GameActionExceptionCode::PlayerNewProfileFailed), std::string("A new player cannot be made: ") + e.what());
  }
  return profile;
}

LiveSession PlayerService::BuildLive(const ServerProfileRecord& profile) const {
  if (!PlayerDataFactory::Instance())
    Refuse(Code(GameActionExceptionCode::PlayerLoadProfileFailed), "The server has no player-data factory");
  LiveSession session;
  session.profileId = *profile.profileId;
  session.sessionId = profile.session ? profile.session->sessionId.value_or("") : "";
  try {
    // As the client builds its world from the login reply: player data over
    // the configurations, the world, then the records and their post-load.
    auto data = std::make_shared<PlayerData>(configs);
    auto preference = std::make_shared<PlayerPreferenceDTO>();
    preference->TimeZone = profile.timeZone;
    preference->Tag = std::string("default");
    session.world = std::make_shared<GameWorld>(configs, data, std::make_shared<LiveEventCollection>(), preference);
    data->LoadFromPlayerProfileDTO(*profile.profileId, CopyOf(profile.gameData));
  } catch (const std::exception& e) {
    Refuse(Code(GameActionExceptionCode::PlayerLoadProfileFailed), std::string("The player data does not load: ") + e.what());
  }
  session.random = std::make_shared<GLibcRandR>(1);
  if (profile.session) {
    session.random->SetSeed(profile.session->randomSeed);
    session.random->Rescue(profile.session->randomState);
  }
  session.wake = std::make_shared<WakeClient>();
  return session;
}

LiveSession& PlayerService::LiveOf(const ServerProfileRecord& profile) {
  const std::string& sessionId = *profile.session->sessionId;
  auto it = live.find(sessionId);
  if (it != live.end()) return it->second;
  return live.emplace(sessionId, BuildLive(profile)).first->second;
}

std::string PlayerService::Login(const std::string& body, const RequestHeaders& headers) {
  std::lock_guard lock(mutex);
  try {
    if (!RequestAuth::VerifySignature(body, options.settings->RequestSalt(), headers.signature))
      Refuse(Code(CoreActionExceptionCode::InvalidSignature), "The request signature does not match");
    LoginToken token = RequestAuth::VerifyLoginToken(headers.loginToken, options.settings->DeviceIdKey());

    std::shared_ptr<LoginRequest> request;
    try {
      request = Library()->SerializeFromJsonString<LoginRequest>(body, &Lenient());
    } catch (const std::exception& e) {
      Refuse(Code(SessionServiceExceptionCode::LoginActionInvalid), std::string("The login request cannot be read: ") + e.what());
    }
    if (!request) Refuse(Code(SessionServiceExceptionCode::LoginActionInvalid), "The body is not a login request");

    auto profile = store.FindByDevice(token.platform, token.deviceId);
    bool created = !profile;
    if (created) profile = NewProfile(token.platform, token.deviceId);

    auto session = std::make_shared<ServerSessionRecord>();
    session->sessionId = ServerIds::NewGuid();
    session->randomSeed = ServerIds::NewSeed();
    session->randomState = static_cast<uint32_t>(session->randomSeed);
    session->startTime = Now();
    Nullable<std::string> lastGameVersion = profile->lastGameVersion;
    profile->session = session;
    profile->lastGameVersion = request->ClientVersion;
    profile->timeZone = request->TimeZone;

    LiveSession built = BuildLive(*profile);

    auto reply = std::make_shared<LoginResponseDTO>();
    reply->PlayerProfileDTO = profile->gameData;
    reply->ConfigResponseDTO = std::make_shared<GameConfigResponseDTO>();
    reply->ConfigResponseDTO->ConfigVersion = configVersion;
    reply->ConfigResponseDTO->ConfigDTOList.emplace();
    for (const auto& config : configs->GetGameConfigDTOArray()) {
      bool same = false;
      if (request->ConfigHashes)
        for (const auto& hash : *request->ConfigHashes)
          if (hash && hash->Key == config->Key) same = hash->Signature == config->Signature;
      if (!same) reply->ConfigResponseDTO->ConfigDTOList->push_back(config);
    }
    reply->Preference = built.world->PlayerPreference();
    reply->SessionId = session->sessionId;
    reply->ProfileName = profile->profileName;
    reply->ChangeProfileNameInfo = std::make_shared<ChangeProfileNameDTO>();
    reply->ChangeProfileNameInfo->IsAutoSet = true;
    reply->ProfileId = profile->profileId;
    reply->ServerTime = session->startTime;
    reply->LastGameVersion = lastGameVersion;
    reply->RandomSeed = session->randomSeed;

    auto response = std::make_shared<ActionResponse>();
    response->Result = reply;
    bool unclaimed = false;
    for (const auto& m : *profile->messages)
      if (m && m->msgId && std::find(profile->claimedMessageIds->begin(), profile->claimedMessageIds->end(), m->msgId) ==
                               profile->claimedMessageIds->end())
        unclaimed = true;
    if (unclaimed) response->NotificationFlags |= static_cast<int64_t>(PlayerNotificationFlags::NewPlayerMessage);
    std::string text = Reply({response});

    std::string previousSession;
    if (auto old = store.FindById(*profile->profileId); old && old->session && old->session->sessionId)
      previousSession = *old->session->sessionId;
    try {
      store.Put(*profile);
    } catch (const std::exception& e) {
      Refuse(Code(GameActionExceptionCode::PlayerStartSessionFailed), std::string("The session cannot be stored: ") + e.what());
    }
    if (!previousSession.empty()) live.erase(previousSession);
    live.insert_or_assign(*session->sessionId, std::move(built));
    engine::Log::Info(std::string(kLog) + (created ? "new profile " : "login of ") + *profile->profileId);
    return text;
  } catch (const BaseActionException& e) {
    engine::Log::Warning(std::string(kLog) + "login refused: " + e.what());
    return TopLevelError(e.Code(), e.Message());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(kLog) + "login failed: " + e.what());
    return TopLevelError(Code(CoreActionExceptionCode::Unkonwn), e.what());
  }
}

// ---------------------------------------------------------------------------
// Action batches

std::shared_ptr<SerializableDataBase> PlayerService::RunHandler(LiveSession& session, const ActionItem& item) {
  BaseAction& action = *item.Action;
  auto attribute = actionLibrary->GetActionAttributeByType(typeid(action));
  // As the client: an action whose descriptor has no pre-handler runs none.
  if (attribute && !attribute->HasPreHandler) return nullptr;
  auto* actor = dynamic_cast<ActorAction*>(&action);
  auto handler = preHandlers->GetDelegate(typeid(action), actor ? actor->ProtocolVersion : std::string("default"));
  if (!handler) return nullptr;
  auto* replay = dynamic_cast<ReplayAction*>(&action);
  if (!replay) Refuse(Code(GameActionExceptionCode::RequireReplayAction), "A replay handler needs a replay action");
  HandlerContext context(session.profileId, session.world, item.Time, session.random, session.wake);
  context.SharedHandlerContext.emplace();
  session.wake->Purge();
  auto result = handler(context, *replay);
  session.wake->Purge();
  return result;
}

std::shared_ptr<SerializableDataBase> PlayerService::Replay(ActionCall& call, const ActionAnswer* answer,
                                                            bool& batchBroken, FaultSwitches* faults,
                                                            const std::string& actionName) {
  ServerSessionRecord& session = *call.profile.session;
  int64_t sequence = call.item.SequenceId;
  if (sequence <= session.lastSequenceId)
    Refuse(Code(SessionServiceExceptionCode::SequenceDuplicated),
           "Sequence " + std::to_string(sequence) + " was applied already");
  if (session.failed)
    Refuse(Code(SessionServiceExceptionCode::PreviousReplayActionError), "An earlier replay action of this session failed");
  if (batchBroken)
    Refuse(Code(SessionServiceExceptionCode::PreviousReplayActionError), "An earlier action of this batch was not applied");
  if (sequence != session.lastSequenceId + 1) {
    batchBroken = true;
    Refuse(Code(SessionServiceExceptionCode::PreviousReplayActionError),
           "Sequence " + std::to_string(sequence) + " does not follow " + std::to_string(session.lastSequenceId));
  }
  if (call.item.Time < session.startTime || call.item.Time > call.now + options.actionTimeAhead) {
    batchBroken = true;
    Refuse(Code(GameActionExceptionCode::PlayerActionInvalidActionTime),
           "Action time " + std::to_string(call.item.Time) + " lies outside the session");
  }
  if (faults) {
    if (auto code = faults->TakeItemFault(actionName)) {
      batchBroken = true;
      Refuse(*code, "Injected fault");
    }
  }

  // The handler may change the data before it refuses; the state before the
  // item is what gets stored then.
  std::string before = ToText(*call.live.world->Player()->SaveToPlayerProfileDTO());
  int64_t randomBefore = call.live.random->GetState();
  std::shared_ptr<SerializableDataBase> result;
  try {
    result = answer ? (*answer)(call) : call.runHandler();
  } catch (...) {
    session.failed = true;
    call.profile.gameData = Library()->SerializeFromJsonString<PlayerProfileDTO>(before);
    session.randomState = randomBefore;
    call.live.world.reset();
    try {
      throw;
    } catch (const BaseActionException&) {
      throw;
    } catch (const std::exception& e) {
      Refuse(Code(GameActionExceptionCode::ActionPreHandleError), std::string("The replay failed: ") + e.what());
    }
  }
  session.lastSequenceId = sequence;
  return result;
}

std::string PlayerService::RunActions(const std::string& body, const RequestHeaders& headers, FaultSwitches* faults) {
  std::lock_guard lock(mutex);
  std::shared_ptr<RunActionParamDTO> batch;
  try {
    batch = Library()->SerializeFromJsonString<RunActionParamDTO>(body, &Lenient());
  } catch (const std::exception& e) {
    return TopLevelError(Code(CoreActionExceptionCode::InvalidActionType), std::string("The batch cannot be read: ") + e.what());
  }
  if (!batch) return TopLevelError(Code(CoreActionExceptionCode::InvalidActionType), "The body is not an action batch");
  std::vector<std::shared_ptr<ActionItem>> items = batch->Actions.value_or(std::vector<std::shared_ptr<ActionItem>>());
  RecoverMemberlessActions(body, items);

  auto refuseAll = [&](int32_t code, const std::string& message) {
    std::vector<std::shared_ptr<ActionResponse>> responses;
    for (size_t i = 0; i < items.size(); ++i) {
      auto r = std::make_shared<ActionResponse>();
      r->ErrorCode = code;
      r->ErrorMessage = message;
      responses.push_back(r);
    }
    return Reply(std::move(responses));
  };

  if (!RequestAuth::VerifySignature(body, options.settings->RequestSalt(), headers.signature))
    return refuseAll(Code(CoreActionExceptionCode::InvalidSignature), "The request signature does not match");
  ActionChannel channel = ActionChannel::None;
  if (!EnumFromString(headers.channel, channel) || channel <= ActionChannel::None || channel >= ActionChannel::Max)
    return refuseAll(Code(SessionServiceExceptionCode::ActionChannelEmpty), "The batch names no channel");
  if (headers.sessionId.empty())
    return refuseAll(Code(SessionServiceExceptionCode::ActionRequireSessionId), "The batch names no session");
  if (batch->SessionId && *batch->SessionId != headers.sessionId)
    return refuseAll(Code(SessionServiceExceptionCode::SessionCheckError), "The batch's session differs from its header's");
  auto profile = store.FindBySession(headers.sessionId);
  if (!profile) {
    if (store.IsReplacedSession(headers.sessionId))
      return refuseAll(Code(SessionServiceExceptionCode::SessionExpired), "The session was replaced by a later login");
    return refuseAll(Code(SessionServiceExceptionCode::SessionNotOpen), "No such session");
  }
  if (profile->session->closed)
    return refuseAll(Code(SessionServiceExceptionCode::SessionExpired), "The session was logged out");

  LiveSession* session = nullptr;
  try {
    session = &LiveOf(*profile);
  } catch (const BaseActionException& e) {
    return refuseAll(e.Code(), e.Message());
  }

  int64_t now = Now();
  bool batchBroken = false;
  othersOfBatch.clear();
  std::vector<std::shared_ptr<ActionResponse>> responses;
  for (const auto& item : items) {
    auto response = std::make_shared<ActionResponse>();
    try {
      if (!item || !item->Action)
        Refuse(Code(SessionServiceExceptionCode::ActionNotRegistered), "The action's class is unknown to the server");
      BaseAction& action = *item->Action;
      auto attribute = actionLibrary->GetActionAttributeByType(typeid(action));
      if (!attribute)
        Refuse(Code(SessionServiceExceptionCode::ActionNotRegistered), "The action's class is unknown to the server");
      std::string name = ActionName(action);
      if (attribute->Channel != channel)
        Refuse(Code(SessionServiceExceptionCode::ActionChannelMismatched),
               name + " travels on channel " + EnumToString(attribute->Channel) + ", not " + EnumToString(channel));

      ActionCall call{*this, *profile, *session, *item, action, now,
                      [this, session, &item] { return RunHandler(*session, *item); }};
      const ActionAnswer* answer = answers.Find(typeid(action));
      if (channel == ActionChannel::PlayerAsyncReplay) {
        response->Result = Replay(call, answer, batchBroken, faults, name);
      } else {
        if (faults)
          if (auto code = faults->TakeItemFault(name)) Refuse(*code, "Injected fault");
        if (!answer) Refuse(Code(CoreActionExceptionCode::UnknownActionType), "The server has no answer for " + name);
        response->Result = (*answer)(call);
      }
    } catch (const BaseActionException& e) {
      response->ErrorCode = e.Code();
      response->ErrorMessage = e.Message();
      // Later items wait for a refused one; a duplicate was applied before.
      if (channel == ActionChannel::PlayerAsyncReplay &&
          e.Code() != Code(SessionServiceExceptionCode::SequenceDuplicated))
        batchBroken = true;
    } catch (const std::exception& e) {
      response->ErrorCode = Code(CoreActionExceptionCode::Unkonwn);
      response->ErrorMessage = e.what();
      if (channel == ActionChannel::PlayerAsyncReplay) batchBroken = true;
    }
    responses.push_back(response);
  }

  if (session->world) {
    profile->gameData = session->world->Player()->SaveToPlayerProfileDTO();
    profile->session->randomState = session->random->GetState();
  }
  int64_t notifications = session->pendingNotifications;
  try {
    store.Put(*profile);
  } catch (const std::exception& e) {
    // Nothing of this batch is kept: the client sends it again.
    engine::Log::Error(std::string(kLog) + e.what());
    live.erase(headers.sessionId);
    othersOfBatch.clear();
    return refuseAll(Code(SessionServiceExceptionCode::ForwardServerError), "The server could not store the batch");
  }
  for (const auto& other : othersOfBatch) {
    try {
      store.Put(*other);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string(kLog) + e.what());
    }
  }
  othersOfBatch.clear();
  if (!session->world || profile->session->closed) {
    live.erase(headers.sessionId);
  } else {
    session->pendingNotifications = 0;
    if (!responses.empty()) responses.front()->NotificationFlags |= notifications;
  }
  return Reply(std::move(responses));
}

// ---------------------------------------------------------------------------
// Redirect query and traps

std::string PlayerService::TargetServer(const std::string& body) {
  using namespace Kestrix::BaseGame::Redirection;
  TargetServerResponse reply;
  auto fail = [&](ExtenedServiceExceptionCode code, const std::string& message) {
    reply.ErrorCode = static_cast<int32_t>(code);
    reply.ErrorMessage = message;
    return reply.ToJson();
  };
  std::shared_ptr<Redirection::TargetServer> query;
  try {
    query = PlainJsonMapping::Deserialize<Redirection::TargetServer>(body, PlainJsonSettings{});
  } catch (const std::exception& e) {
    return fail(ExtenedServiceExceptionCode::RedirectionActionsFormatInvalid, std::string("Unreadable query: ") + e.what());
  }
  if (!query) return fail(ExtenedServiceExceptionCode::RedirectionNoAction, "Empty query");
  if (query->GameMainVersion.value_or("").empty())
    return fail(ExtenedServiceExceptionCode::RedirectionRequireGameMainVersion, "GameMainVersion is required");
  if (query->GameBuildId.value_or("").empty())
    return fail(ExtenedServiceExceptionCode::RedirectionRequireGameBuildId, "GameBuildId is required");
  if (query->PlatformEnum == 0)
    return fail(ExtenedServiceExceptionCode::RedirectionRequirePlatformEnum, "PlatformEnum is required");
  if (query->DevideId.value_or("").empty())
    return fail(ExtenedServiceExceptionCode::RedirectionRequireDeviceId, "DevideId is required");
  // Ok without a URL: the client stays on the host it asked.
  reply.Result = std::make_shared<TargetServerResponseDTO>();
  reply.Result->Status = TargetServerResponseStatus::Ok;
  return reply.ToJson();
}

bool PlayerService::RecordTrap(const std::string& body) {
  std::lock_guard lock(mutex);
  std::string line;
  try {
    auto tree = engine::json::JsonValue::Parse(body);
    const auto* type = tree.IsObject() ? tree.Find("type") : nullptr;
    const auto* data = tree.IsObject() ? tree.Find("data") : nullptr;
    if (!type || !type->IsString() || !data || !data->IsObject()) return false;
    line = tree.ToString();
  } catch (const std::exception&) {
    return false;
  }
  traps.push_back(line);
  std::ofstream file(options.dataDir / "traps.jsonl", std::ios::app | std::ios::binary);
  file << line << '\n';
  if (!file) engine::Log::Error(std::string(kLog) + "a trap could not be written to the data folder");
  return true;
}

std::vector<std::string> PlayerService::Traps() {
  std::lock_guard lock(mutex);
  return traps;
}

// ---------------------------------------------------------------------------
// In-process operations

std::shared_ptr<PlayerMessage> PlayerService::AddMessage(
    ServerProfileRecord& profile, const std::string& category, const std::string& type,
    const std::vector<PlayerMessageItemDTO>& items,
    const Nullable<OrderedMap<std::string, Nullable<std::string>>>& properties) {
  auto message = std::make_shared<PlayerMessage>();
  int64_t index = 0;
  for (const auto& m : *profile.messages)
    if (m && m->msgCategory == category && m->msgIndex >= index) index = m->msgIndex + 1;
  message->msgIndex = index;
  message->msgId = ServerIds::NewGuid();
  message->msgCategory = category;
  message->msgType = type;
  message->recipientId = profile.profileId;
  message->timestamp = Now();
  message->properties = properties;
  message->attachedItems.emplace();
  for (const auto& item : items) message->attachedItems->push_back(std::make_shared<PlayerMessageItemDTO>(item));
  profile.messages->push_back(message);
  if (profile.session && profile.session->sessionId) {
    auto it = live.find(*profile.session->sessionId);
    if (it != live.end()) it->second.pendingNotifications |= static_cast<int64_t>(PlayerNotificationFlags::NewPlayerMessage);
  }
  return message;
}

std::shared_ptr<PlayerMessage> PlayerService::SendPlayerMessage(const std::string& profileId,
                                                                PlayerMessageCategory category, const std::string& type,
                                                                const std::vector<PlayerMessageItemDTO>& items) {
  std::lock_guard lock(mutex);
  auto profile = store.FindById(profileId);
  if (!profile) throw std::runtime_error("no profile " + profileId);
  auto message = AddMessage(*profile, EnumToString(category), type, items, std::nullopt);
  store.Put(*profile);
  return message;
}

void PlayerService::SetShop(int64_t rev, std::shared_ptr<KestrixShopData> data) {
  std::lock_guard lock(mutex);
  shopRev = rev;
  shop = std::move(data);
}

std::shared_ptr<ServerProfileRecord> PlayerService::Profile(const std::string& profileId) {
  std::lock_guard lock(mutex);
  return store.FindById(profileId);
}

std::optional<std::string> PlayerService::ProfileIdOfDevice(int32_t platform, const std::string& deviceId) {
  std::lock_guard lock(mutex);
  auto profile = store.FindByDevice(platform, deviceId);
  if (!profile) return std::nullopt;
  return profile->profileId;
}

}  // namespace LnF::Server
