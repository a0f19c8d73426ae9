/*
 * Turns signed request bodies into reply texts for logins and action batches, and answers redirect
 * queries and in-process calls on profiles. A login loads or creates a profile, opens a session
 * with a fresh id and seed, and leaves the built world in the profile's slot. A batch finds that
 * slot through its session id, replays its items in sequence against the live world and saves the
 * outcome through the store. The slot's mutex guards the profile and its live world together, so
 * work on other profiles waits until the batch has let go of it.
 */
#include "server/PlayerService.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include "engine/crypto/Digest.h"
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
#include "foundation/tracking/Track.h"
#include "server/ConfigDocument.h"
#include "server/ShopDocument.h"
#if LNF_SERVER_WITH_GAME
#include "game/replayactionhandlers/CheatActionHandler.h"
#endif
#include "server/RequestAuth.h"
#include "server/ServerIds.h"

namespace LnF::Server {

using namespace Kestrix::BaseGame;

namespace {

constexpr const char* kLog = "[GameServer] ";

int32_t Code(CoreActionExceptionCode c) { return static_cast<int32_t>(c); }
int32_t Code(SessionServiceExceptionCode c) { return static_cast<int32_t>(c); }
int32_t Code(GameActionExceptionCode c) { return static_cast<int32_t>(c); }

// Login and RunActions catch this exception type and copy its code and message into the reply, so
// a refusal thrown deep inside a handler reaches the client with its own code.
[[noreturn]] void Refuse(int32_t code, const std::string& message) { throw BaseActionException(code, message); }

// The constructor creates the registry if the process has none yet; reaching this without one is a
// programming error, not a bad request.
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

// A false return and a missing text both count as failure, so callers get a complete text or an
// exception.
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

// Sets the error on the reply itself, not on a response, for failures that concern the whole body:
// a bad signature, an unreadable batch, a refused login.
std::string TopLevelError(int32_t code, const std::string& message) {
  RunActionResponseDTO reply;
  reply.ErrorCode = code;
  reply.ErrorMessage = message;
  return ToText(reply);
}

// The record reader reads an object with no member of its class as none, so an
// action without parameters ({"s_t":"LogoutRequest"}) arrives as none. Its
// class name still says what was sent: such an action is its class's fresh record.
void RecoverMemberlessActions(const std::string& body, std::vector<std::shared_ptr<ActionItem>>& items) {
  bool missing = false;
  for (const auto& item : items) missing = missing || (item && !item->Action);
  // The body is parsed a second time only when some item lacks its action; an ordinary batch costs
  // one pass over the list.
  if (!missing) return;
  auto lib = Library();
  const GameDataClassHierarchy* base = lib->GetDataClassHierarchyByType(typeid(BaseAction));
  engine::json::JsonValue tree = engine::json::JsonValue::Parse(body);
  const engine::json::JsonValue* actions = tree.IsObject() ? tree.Find("actions") : nullptr;
  // Tree entries and records are paired by position. If the lengths differ the pairing means
  // nothing, and the items stay as they are.
  if (!actions || !actions->IsArray() || actions->Size() != items.size()) return;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i] || items[i]->Action) continue;
    const auto& entry = actions->Items()[i];
    const auto* action = entry.IsObject() ? entry.Find("action") : nullptr;
    const auto* name = action && action->IsObject() ? action->Find(SerializableDataLibrary::JsonReservedClassTypeKey) : nullptr;
    // Size 1 means the class name is the lone member. An object such as {"s_t":"X","a":1} that
    // still arrived as none had content the reader could not place, so it stays missing instead of
    // turning into a blank action.
    if (!name || !name->IsString() || action->Size() != 1) continue;
    const GameDataClassHierarchy* cls = lib->GetDataClassHierarchy(name->AsString());
    // The name comes from the request, so it must belong to a registered class that derives from
    // BaseAction; other record types are passed over.
    if (!cls || !base || !cls->DerivesFrom(*base)) continue;
    items[i]->Action = std::dynamic_pointer_cast<BaseAction>(cls->Create());
  }
}

// This name is also the key under which FaultSwitches looks for an injected fault. A type the
// registry cannot name falls back to the language's own type name.
std::string ActionName(const BaseAction& action) {
  auto name = Library()->GetDataClassNameByType(typeid(action));
  return name.value_or(typeid(action).name());
}

}  // namespace

// The store and the trap log read the member options, because opts has been moved from by then.
// Members are initialised in the order of their declaration, so options has to be declared ahead
// of both.
PlayerService::PlayerService(ServerOptions opts)
    : options(std::move(opts)),
      store(options.dataDir),
      traps(options.dataDir, TrapLimits{options.trapsPerSecond, options.trapBurst, options.trapFileBytes,
                                        options.trapWindow}) {
  // Login and RunActions dereference the settings for the request salt without testing them, so a
  // missing set stops the server here.
  if (!options.settings) throw std::runtime_error("the server needs the deployment settings");
  if (!SerializableDataLibrary::Instance()) SerializableDataLibrary::CreateInsance();
  // Configuration signatures are keyed by the installed settings.
  if (!DeploymentSettings::Current()) DeploymentSettings::SetCurrent(*options.settings);

  // A named configuration document replaces both the collection and the version given in the
  // options. Without one, a missing collection becomes an empty one.
  if (!options.configDocument.empty()) {
    LoadedConfigs loaded = ConfigDocument::Load(options.configDocument);
    configs = loaded.configs;
    configVersion = loaded.version;
  } else {
    configs = options.configs ? options.configs : std::make_shared<GameConfigCollection>();
    configVersion = options.configVersion;
  }
  if (!options.shopDocument.empty()) {
    if (auto loaded = ShopDocument::Load(options.shopDocument)) SetShop(ShopDocument::kRevision, std::move(loaded));
  }

  // The journal replays batches with these rules: their configurations by
  // signature, the version, and whether developer actions run.
  std::string rules = "config " + configVersion + (options.development ? " development" : "") + "\n";
  // The text is hashed as a whole, so the order of the signatures counts as well as their values.
  // With version 7, development on and one signature abc for the key Items, it reads "config 7
  // development", a line break, "Items=abc" and a line break. A change in any of these parts
  // changes the rules digest.
  for (const auto& signature : configs->GetSignatures())
    if (signature) rules += signature->Key.value_or("") + "=" + signature->Signature.value_or("") + "\n";
  ProfileStore::JournalRules journal;
  journal.rules = engine::crypto::Md5Hex(rules);
  // The callback keeps a raw this, so it is valid only while the service stays at this address.
  journal.replay = [this](ServerProfileRecord& profile, const std::vector<std::string>& entries) {
    ReplayJournal(profile, entries);
  };
  journal.minBytes = options.journalMinBytes;
  journal.ratio = options.journalRatio;
  store.SetJournalRules(std::move(journal));

  // Taken before the store opens, so the files are read with the folder already held. The lock is
  // a member and lasts as long as the service.
  folderLock = std::make_unique<DataFolderLock>(options.dataDir);
  store.Open();
  for (const auto& problem : store.Problems()) engine::Log::Error(std::string(kLog) + "profile left unread: " + problem);

#if LNF_SERVER_WITH_GAME
  // Cheat handlers are registered only in development and ahead of the handler set-up below.
  // Without that mode RunActions refuses actions whose attribute marks them as cheats.
  if (options.development) LnF::ReplayActionHandlers::CheatActionHandler::Register();
#endif
  // The same registries the client builds: every action, and the handlers of
  // classes in the game's namespace.
  actionLibrary = std::make_shared<ActionLibrary>(std::nullopt, std::vector<std::type_index>{});
  preHandlers = std::make_unique<PreHandleLibrary>(actionLibrary);
  preHandlers->AddNamespacePrefix("LnF");
  preHandlers->InitLibrary(std::nullopt);
  answers = ActionAnswers::Defaults();
}

// The body runs before any member is destroyed, so the folder lock is still held and the replay
// callback still usable while the journals are folded.
PlayerService::~PlayerService() { store.FoldLoadedJournals(); }

ProfileStore::Clock::duration PlayerService::IdleTime() const {
  // The option is a double in seconds, so a value such as 0.5 keeps its fraction until the cast to
  // the clock's own tick, which truncates.
  return std::chrono::duration_cast<ProfileStore::Clock::duration>(std::chrono::duration<double>(options.idleProfileSeconds));
}

int64_t PlayerService::Now() const {
  // A clock from the options is used as it is and must count whole seconds like the system time
  // below, because session starts and the time window for actions are built on this value.
  if (options.clock) return options.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// ---------------------------------------------------------------------------
// Login

std::shared_ptr<ServerProfileRecord> PlayerService::NewProfile(int32_t platform, const std::string& deviceId) {
  // Nothing is stored by this method: Login adds the session and puts the record into the store,
  // so a failure here leaves no half-made player behind.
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
    // The temporary PlayerData ends with this block. BuildLive later loads a new one from this DTO
    // for the session.
    profile->gameData = data.SaveToPlayerProfileDTO();
  } catch (const std::exception& e) {
    Refuse(Code(GameActionExceptionCode::PlayerNewProfileFailed), std::string("A new player cannot be made: ") + e.what());
  }
  return profile;
}

// Builds a session without touching the slot, so the caller decides what becomes of it: Login and
// LiveOf install it, while RollBack and ReplayJournal use it as a scratch world. The argument does
// change, because its gameData is replaced by a DTO tied to the new world. The profile id must be
// set; a session may be absent.
LiveSession PlayerService::BuildLive(ServerProfileRecord& profile) const {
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
    data->LoadFromPlayerProfileDTO(*profile.profileId,
                                   profile.gameData ? profile.gameData : std::make_shared<PlayerProfileDTO>());
    // The world holds the records from here; the profile refers to them, so
    // what a batch changes is what the profile stores.
    profile.gameData = data->SaveToPlayerProfileDTO();
  } catch (const std::exception& e) {
    Refuse(Code(GameActionExceptionCode::PlayerLoadProfileFailed), std::string("The player data does not load: ") + e.what());
  }
  session.random = std::make_shared<GLibcRandR>(1);
  // The seed goes in first and the saved state after it, so the generator carries on from the
  // value GetState gave after the last saved batch. In the other order the seed would wipe out
  // that progress.
  if (profile.session) {
    session.random->SetSeed(profile.session->randomSeed);
    session.random->Rescue(profile.session->randomState);
  }
  session.wake = std::make_shared<WakeClient>();
  return session;
}

// Call it with the slot's mutex held and a session id present, since the id is dereferenced
// untested. The world is rebuilt in three cases: nothing is cached, the cached session belongs to
// another login, or a failed replay has reset the world. The reference is good until slot.live is
// replaced or reset.
LiveSession& PlayerService::LiveOf(ProfileStore::Slot& slot, ServerProfileRecord& profile) {
  const std::string& sessionId = *profile.session->sessionId;
  if (!slot.live || slot.live->sessionId != sessionId || !slot.live->world)
    slot.live = std::make_unique<LiveSession>(BuildLive(profile));
  return *slot.live;
}

// Works in a fixed order: prove the body and the token, load or create the profile, attach a new
// session, build the world, write the reply text, store the profile, install the world. Failures
// come back as a top-level error text instead of an exception.
std::string PlayerService::Login(const std::string& body, const RequestHeaders& headers) {
  try {
    // Signature and token first: nothing of an unproven body is read.
    if (!RequestAuth::VerifySignature(body, options.settings->RequestSalt(), headers.signature))
      Refuse(Code(CoreActionExceptionCode::InvalidSignature), "The request signature does not match");
    // Platform and device id come from the verified token, not from the body, so the body cannot
    // choose whose profile is opened.
    LoginToken token = RequestAuth::VerifyLoginToken(headers.loginToken, options.settings->DeviceIdKey());

    std::shared_ptr<LoginRequest> request;
    try {
      request = Library()->SerializeFromJsonString<LoginRequest>(body, &Lenient());
    } catch (const std::exception& e) {
      Refuse(Code(SessionServiceExceptionCode::LoginActionInvalid), std::string("The login request cannot be read: ") + e.what());
    }
    // An object with none of the record's members reads as none without an exception, so it needs
    // its own refusal.
    if (!request) Refuse(Code(SessionServiceExceptionCode::LoginActionInvalid), "The body is not a login request");

    // The slot is used below without a test, so this call has to give one for an unseen device
    // too. ProfileIdOfDevice asks without the flag and does handle a null.
    auto slot = store.SlotOfDevice(token.platform, token.deviceId, true);
    // Swept once this login lets go of its slot.
    struct Sweep {
      PlayerService& service;
      // Locals are destroyed in reverse order of declaration. This object is declared before the
      // lock guard, so DropIdle runs with the slot's mutex already released, after a refusal as
      // well as after a success.
      ~Sweep() { service.store.DropIdle(service.IdleTime(), service.options.maxLoadedProfiles); }
    } sweep{*this};
    std::lock_guard lock(slot->mutex);
    std::shared_ptr<ServerProfileRecord> stored;
    try {
      stored = store.Load(*slot);
    } catch (const std::exception& e) {
      Refuse(Code(GameActionExceptionCode::PlayerLoadProfileFailed), std::string("The profile cannot be read: ") + e.what());
    }
    // Null means the device has no profile yet. An unreadable file took the exception path above,
    // so it is not mistaken for a new player and overwritten.
    bool created = !stored;
    // Changed in place: a login that cannot be stored forgets the slot, so the
    // next request reads the file again.
    auto profile = created ? NewProfile(token.platform, token.deviceId) : stored;

    auto session = std::make_shared<ServerSessionRecord>();
    session->sessionId = ServerIds::NewGuid();
    session->randomSeed = ServerIds::NewSeed();
    // A fresh session's state is its seed reduced to 32 unsigned bits: a seed of -1 gives
    // 4294967295. A world rebuilt before the first batch therefore starts at the same point as the
    // one built here.
    session->randomState = static_cast<uint32_t>(session->randomSeed);
    session->startTime = Now();
    // Copied before the request's version overwrites it, because the reply reports the version
    // from before this login.
    Nullable<std::string> lastGameVersion = profile->lastGameVersion;
    // Replacing the record also clears the sequence number and the failed and closed flags of the
    // former session, and RunActions refuses batches that still carry the former id.
    profile->session = session;
    profile->lastGameVersion = request->ClientVersion;
    profile->timeZone = request->TimeZone;

    // Held apart from the slot until the profile is stored, so the slot does not get a world whose
    // session was not saved.
    std::unique_ptr<LiveSession> built;
    try {
      built = std::make_unique<LiveSession>(BuildLive(*profile));
    } catch (...) {
      store.Forget(*slot);
      throw;
    }

    auto reply = std::make_shared<LoginResponseDTO>();
    reply->PlayerProfileDTO = profile->gameData;
    reply->ConfigResponseDTO = std::make_shared<GameConfigResponseDTO>();
    reply->ConfigResponseDTO->ConfigVersion = configVersion;
    reply->ConfigResponseDTO->ConfigDTOList.emplace();
    for (const auto& config : configs->GetGameConfigDTOArray()) {
      // A configuration is left out only if the client reported the same signature for its key. If
      // the client has A=11 and B=22 and the server A=11, B=23 and C=5, then B and C are sent.
      // Without hashes the whole set goes out, and if a key is listed twice its last entry
      // decides.
      bool same = false;
      if (request->ConfigHashes)
        for (const auto& hash : *request->ConfigHashes)
          if (hash && hash->Key == config->Key) same = hash->Signature == config->Signature;
      if (!same) reply->ConfigResponseDTO->ConfigDTOList->push_back(config);
    }
    reply->Preference = built->world->PlayerPreference();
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
    // A message without an id cannot be looked up among the claimed ones, so it does not raise the
    // flag.
    for (const auto& m : *profile->messages)
      if (m && m->msgId && std::find(profile->claimedMessageIds->begin(), profile->claimedMessageIds->end(), m->msgId) ==
                               profile->claimedMessageIds->end())
        unclaimed = true;
    if (unclaimed) response->NotificationFlags |= static_cast<int64_t>(PlayerNotificationFlags::NewPlayerMessage);
    std::string text = Reply({response});

    try {
      store.Put(slot, profile);
    } catch (const std::exception& e) {
      store.Forget(*slot);
      Refuse(Code(GameActionExceptionCode::PlayerStartSessionFailed), std::string("The session cannot be stored: ") + e.what());
    }
    // Comes after Put, and replaces the live session of an earlier login if the slot still held
    // one.
    slot->live = std::move(built);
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

std::shared_ptr<SerializableDataBase> PlayerService::RunHandler(LiveSession& session, const ActionItem& item) const {
  // Runs the action's pre-handler against the given session; item.Action must be set. A null
  // result is no failure: an action without a handler still counts as applied when the call comes
  // from Replay.
  BaseAction& action = *item.Action;
  auto attribute = actionLibrary->GetActionAttributeByType(typeid(action));
  // As the client: an action whose descriptor has no pre-handler runs none.
  if (attribute && !attribute->HasPreHandler) return nullptr;
  auto* actor = dynamic_cast<ActorAction*>(&action);
  // Handlers are found by type and protocol version. An action that is not an ActorAction carries
  // no version and is looked up under "default".
  auto handler = preHandlers->GetDelegate(typeid(action), actor ? actor->ProtocolVersion : std::string("default"));
  if (!handler) return nullptr;
  auto* replay = dynamic_cast<ReplayAction*>(&action);
  // Tested after the lookup, so an action of another kind is refused only if a handler exists that
  // would need it as a replay action.
  if (!replay) Refuse(Code(GameActionExceptionCode::RequireReplayAction), "A replay handler needs a replay action");
  // The handler gets the item's own time, not the server clock, so running the same item again in
  // RollBack or ReplayJournal repeats the same time.
  HandlerContext context(session.profileId, session.world, item.Time, session.random, session.wake);
  context.SharedHandlerContext.emplace();
  // Purged on both sides of the handler, so it neither meets waves of an earlier action nor leaves
  // its own behind. If the handler throws, the second purge is skipped and this one clears up at
  // the next run.
  session.wake->Purge();
  auto result = handler(context, *replay);
  session.wake->Purge();
  return result;
}

// Applies one item under the session's sequence rule and returns its result, or throws a refusal.
// The checks come before any change to the game data, and the sequence number moves on only after
// a success. With lastSequenceId 7, item 7 is a duplicate, item 8 runs, and item 9 breaks the
// batch. Applied items are collected for RollBack.
std::shared_ptr<SerializableDataBase> PlayerService::Replay(ActionCall& call, const ActionAnswer* answer,
                                                            bool& batchBroken, FaultSwitches* faults,
                                                            const std::string& actionName,
                                                            std::vector<const ActionItem*>& applied) {
  ServerSessionRecord& session = *call.profile.session;
  int64_t sequence = call.item.SequenceId;
  // Tested first and without breaking the batch, so a batch may overlap an earlier one. With
  // lastSequenceId 7 and items 6, 7 and 8, the first two are refused as duplicates and 8 still
  // runs. The same answer is given in a failed session.
  if (sequence <= session.lastSequenceId)
    Refuse(Code(SessionServiceExceptionCode::SequenceDuplicated),
           "Sequence " + std::to_string(sequence) + " was applied already");
  // The flag belongs to the session record and is saved with it, so later batches are refused here
  // too until a login opens a new session. batchBroken, in contrast, ends with the batch.
  if (session.failed)
    Refuse(Code(SessionServiceExceptionCode::PreviousReplayActionError), "An earlier replay action of this session failed");
  if (batchBroken)
    Refuse(Code(SessionServiceExceptionCode::PreviousReplayActionError), "An earlier action of this batch was not applied");
  if (sequence != session.lastSequenceId + 1) {
    batchBroken = true;
    Refuse(Code(SessionServiceExceptionCode::PreviousReplayActionError),
           "Sequence " + std::to_string(sequence) + " does not follow " + std::to_string(session.lastSequenceId));
  }
  // Both ends are inclusive. With startTime 1000, now 1500 and actionTimeAhead 30, times from 1000
  // to 1530 are accepted.
  if (call.item.Time < session.startTime || call.item.Time > call.now + options.actionTimeAhead) {
    batchBroken = true;
    Refuse(Code(GameActionExceptionCode::PlayerActionInvalidActionTime),
           "Action time " + std::to_string(call.item.Time) + " lies outside the session");
  }
  // An injected fault strikes before the handler runs, so the data, the sequence number and the
  // failed flag stay as they were and the same item can be sent again.
  if (faults) {
    if (auto code = faults->TakeItemFault(actionName)) {
      batchBroken = true;
      Refuse(*code, "Injected fault");
    }
  }

  std::shared_ptr<SerializableDataBase> result;
  try {
    // A registered answer takes the place of the plain handler run. It can still start the handler
    // itself through call.runHandler.
    result = answer ? (*answer)(call) : call.runHandler();
  } catch (...) {
    // The handler may have changed the data before it refused; the state
    // before this item is what gets stored.
    session.failed = true;
    RollBack(call.profile, applied);
    // This world holds the half-made changes of the failed item. The empty pointer tells
    // RunActions not to write it back over the rolled-back profile and to drop the live session,
    // so the next request builds a new one.
    call.live.world.reset();
    // Throwing again inside a nested try sorts the exception by type: a refusal keeps its code,
    // any other standard exception becomes ActionPreHandleError with its text.
    try {
      throw;
    } catch (const BaseActionException&) {
      throw;
    } catch (const std::exception& e) {
      Refuse(Code(GameActionExceptionCode::ActionPreHandleError), std::string("The replay failed: ") + e.what());
    }
  }
  session.lastSequenceId = sequence;
  applied.push_back(&call.item);
  return result;
}

// Rebuilds the state just before the failed item by loading the stored profile, running the
// applied items again in a scratch world and copying data and generator state into the profile. If
// 8 and 9 were applied and 10 failed, 8 and 9 run once more and the sequence number stays at 9.
// The failed flag set by Replay is left alone.
void PlayerService::RollBack(ServerProfileRecord& profile, const std::vector<const ActionItem*>& applied) {
  std::shared_ptr<ServerProfileRecord> stored;
  try {
    // The file holds the profile as the batch found it: one durable write per batch.
    stored = store.ReadStored(*profile.profileId);
    if (!stored->session) throw std::runtime_error("the stored profile has no session");
    LiveSession again = BuildLive(*stored);
    // The first run has already queued its changes to other profiles. Those queued by this second
    // run are thrown away, so that none is made twice.
    ProfileChanges discarded;
    for (const ActionItem* item : applied) {
      ActionCall call{*this, *stored, again, *item, *item->Action, Now(),
                      [this, &again, item] { return RunHandler(again, *item); }, &discarded};
      const ActionAnswer* answer = answers.Find(typeid(*item->Action));
      if (answer) (*answer)(call); else call.runHandler();
    }
    profile.gameData = again.world->Player()->SaveToPlayerProfileDTO();
    profile.session->randomState = again.random->GetState();
  } catch (const std::exception& e) {
    // Not expected: the same rules over the same data. Keep the batch's start.
    engine::Log::Error(std::string(kLog) + "a failed batch could not be rolled back to its item: " + e.what());
    if (stored) {
      profile.gameData = stored->gameData;
      profile.session->randomState = stored->session ? stored->session->randomState : profile.session->randomState;
      // The number goes back together with the data, because the applied items are no longer in
      // it. Left ahead, it would count them as applied.
      profile.session->lastSequenceId = stored->session ? stored->session->lastSequenceId : 0;
    }
  }
}

// Brings a profile up to date from its journal, oldest entry first, and checks the outcome of each
// batch against the session recorded with it. Handlers are called directly, without Replay's
// checks or the registered answers, because RunActions journals only items that passed those
// checks and had no answer. On an exception the profile may be partly advanced, so the caller must
// not use it as a finished one.
void PlayerService::ReplayJournal(ServerProfileRecord& profile, const std::vector<std::string>& entries) const {
  if (!profile.session || !profile.session->sessionId) throw std::runtime_error("the profile has no session");
  LiveSession live = BuildLive(profile);
  for (const std::string& text : entries) {
    auto entry = Library()->SerializeFromJsonString<ServerJournalEntry>(text, &Lenient());
    if (!entry || !entry->session || !entry->actions) throw std::runtime_error("an entry that is not a journaled batch");
    if (entry->session->sessionId != profile.session->sessionId)
      throw std::runtime_error("an entry of another session than the file's");
    std::vector<std::shared_ptr<ActionItem>> items = *entry->actions;
    // An action without parameters is lost in an entry's text just as in a request body, and is
    // recovered the same way.
    RecoverMemberlessActions(text, items);
    int64_t sequence = profile.session->lastSequenceId;
    for (const auto& item : items) {
      if (!item || !item->Action) throw std::runtime_error("an entry with an action this server does not know");
      // Counted up before the comparison: after 7 the items must be 8, 9 and so on, without a gap
      // or a repeat.
      if (item->SequenceId != ++sequence) throw std::runtime_error("an entry out of sequence");
      RunHandler(live, *item);
    }
    // The generator went the same way only if every item did.
    if (sequence != entry->session->lastSequenceId || live.random->GetState() != entry->session->randomState)
      throw std::runtime_error("the batch of sequence " + std::to_string(entry->session->lastSequenceId) +
                               " does not replay to the session it recorded");
    // Taken over only after the check, and needed by the next entry, whose session id and first
    // sequence number are compared with it.
    profile.session = entry->session;
  }
  // The handlers worked on the world, so the profile's data is gathered from it once, after the
  // last entry.
  profile.gameData = live.world->Player()->SaveToPlayerProfileDTO();
}

// Saves the profiles that answers created during a batch. They get slots of their own, locked as
// at the other calls of Put. A failed write is logged and the rest are still saved; the batch's
// reply has been written by then and does not mention it.
void PlayerService::StoreNewProfiles(const std::vector<std::shared_ptr<ServerProfileRecord>>& profiles) {
  for (const auto& profile : profiles) {
    auto slot = std::make_shared<ProfileStore::Slot>();
    std::lock_guard lock(slot->mutex);
    try {
      store.Put(slot, profile);
      engine::Log::Info(std::string(kLog) + "new profile " + *profile->profileId);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string(kLog) + "the new profile " + profile->profileId.value_or("") +
                         " is lost: " + e.what());
    }
  }
}

// Makes the changes that a batch queued for other profiles. One slot is locked at a time and the
// batch's own is free by then, so two batches that change each other's profiles cannot block one
// another. A change that throws halfway is dropped with Forget, and the loop goes on with the
// next.
void PlayerService::ApplyAfterBatch(const ProfileChanges& changes) {
  for (const auto& [profileId, change] : changes) {
    auto slot = store.SlotOfProfile(profileId);
    if (!slot) continue;
    std::lock_guard lock(slot->mutex);
    try {
      auto profile = store.Load(*slot);
      if (!profile) continue;
      change(*profile);
      store.Put(slot, profile);
    } catch (const std::exception& e) {
      store.Forget(*slot);
      engine::Log::Error(std::string(kLog) + "the change to " + profileId + " is lost: " + e.what());
    }
  }
}

// Proves and reads the body, finds the slot by the header's session id, runs the items under the
// slot's lock, saves once, and then turns to other profiles. A body that fails as a whole gives a
// top-level error. A session or channel problem gives a reply in which the items share one
// refusal, and an item's own failure is put on its response.
std::string PlayerService::RunActions(const std::string& body, const RequestHeaders& headers, FaultSwitches* faults) {
  // The signature and the headers first, before anything of the body is
  // parsed and without any lock: an unproven body costs one digest.
  if (!RequestAuth::VerifySignature(body, options.settings->RequestSalt(), headers.signature))
    return TopLevelError(Code(CoreActionExceptionCode::InvalidSignature), "The request signature does not match");
  ActionChannel channel = ActionChannel::None;
  bool channelKnown =
      EnumFromString(headers.channel, channel) && channel > ActionChannel::None && channel < ActionChannel::Max;
  std::shared_ptr<ProfileStore::Slot> slot = headers.sessionId.empty() ? nullptr : store.SlotOfSession(headers.sessionId);
  // Tells an id that a later login replaced, reported as expired, from one the store does not
  // know, reported as not open.
  bool replaced = !slot && !headers.sessionId.empty() && store.IsReplacedSession(headers.sessionId);

  std::shared_ptr<RunActionParamDTO> batch;
  try {
    batch = Library()->SerializeFromJsonString<RunActionParamDTO>(body, &Lenient());
  } catch (const std::exception& e) {
    return TopLevelError(Code(CoreActionExceptionCode::InvalidActionType), std::string("The batch cannot be read: ") + e.what());
  }
  if (!batch) return TopLevelError(Code(CoreActionExceptionCode::InvalidActionType), "The body is not an action batch");
  std::vector<std::shared_ptr<ActionItem>> items = batch->Actions.value_or(std::vector<std::shared_ptr<ActionItem>>());
  try {
    RecoverMemberlessActions(body, items);
  } catch (const std::exception&) {
    // The record reader took the body; an action it could not name stays unknown.
  }

  // Gives one response for each item, null items included, so the reply is as long as the batch;
  // an empty batch gets an empty list.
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
  if (!channelKnown) return refuseAll(Code(SessionServiceExceptionCode::ActionChannelEmpty), "The batch names no channel");
  if (headers.sessionId.empty())
    return refuseAll(Code(SessionServiceExceptionCode::ActionRequireSessionId), "The batch names no session");
  // The id in the body is optional. If present it must agree with the header, because the header's
  // id is the one that picked the slot.
  if (batch->SessionId && *batch->SessionId != headers.sessionId)
    return refuseAll(Code(SessionServiceExceptionCode::SessionCheckError), "The batch's session differs from its header's");
  if (!slot) {
    if (replaced)
      return refuseAll(Code(SessionServiceExceptionCode::SessionExpired), "The session was replaced by a later login");
    return refuseAll(Code(SessionServiceExceptionCode::SessionNotOpen), "No such session");
  }

  // These two are filled by answers through ActionCall while the lock is held. They are declared
  // outside the locked block because they are worked off after it.
  ProfileChanges afterBatch;
  std::vector<std::shared_ptr<ServerProfileRecord>> newProfiles;
  std::string answer;
  {
    std::lock_guard lock(slot->mutex);
    std::shared_ptr<ServerProfileRecord> profile;
    try {
      profile = store.Load(*slot);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string(kLog) + e.what());
      return refuseAll(Code(SessionServiceExceptionCode::ForwardServerError), "The server could not read the profile");
    }
    // A login may have replaced the session while this batch waited for the lock.
    if (!profile || !profile->session || profile->session->sessionId != headers.sessionId)
      return refuseAll(Code(SessionServiceExceptionCode::SessionExpired), "The session was replaced by a later login");
    if (profile->session->closed)
      return refuseAll(Code(SessionServiceExceptionCode::SessionExpired), "The session was logged out");

    LiveSession* session = nullptr;
    try {
      session = &LiveOf(*slot, *profile);
    } catch (const BaseActionException& e) {
      return refuseAll(e.Code(), e.Message());
    }

    // One reading of the clock serves the whole batch, so its items are held to the same upper
    // time limit.
    int64_t now = Now();
    bool batchBroken = false;
    // Holds plain pointers into the batch's items, which stay owned by the list until the method
    // returns.
    std::vector<const ActionItem*> applied;
    // A batch of replay items that only ran their handlers is journaled: its
    // items and the session after them rebuild it. Anything else (answers,
    // a failed replay and its roll-back) rewrites the whole file.
    bool journaled = channel == ActionChannel::PlayerAsyncReplay;
    const bool failedBefore = profile->session->failed;
    ServerJournalEntry entry;
    std::vector<std::shared_ptr<ActionResponse>> responses;
    std::vector<size_t> trackerPlaces;
    for (const auto& item : items) {
      auto response = std::make_shared<ActionResponse>();
      try {
        // Refused inside the item's own try block, so an unknown class costs its own response an
        // error and the loop goes on to the next item.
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
        if (attribute->IsCheatAction && !options.development)
          Refuse(Code(CoreActionExceptionCode::CheatAction), name + " is a developer action; this server was not started for development");

        // The callback borrows the loop's item by reference and the session by pointer, so an
        // ActionCall must not be kept beyond this pass.
        ActionCall call{*this, *profile, *session, *item, action, now,
                        [this, session, &item] { return RunHandler(*session, *item); }, &afterBatch, &newProfiles};
        const ActionAnswer* found = answers.Find(typeid(action));
        // ReplayJournal runs plain handlers, so it could not repeat what an answer did. One
        // answered item is enough to make the whole batch a full write.
        if (found) journaled = false;
        if (channel == ActionChannel::PlayerAsyncReplay) {
          // Replay adds to applied when it succeeds, so the journal entry takes up the same items
          // in the same order and leaves out duplicates and refusals.
          const size_t before = applied.size();
          response->Result = Replay(call, found, batchBroken, faults, name, applied);
          if (applied.size() > before) entry.actions->push_back(item);
        } else {
          if (faults)
            if (auto code = faults->TakeItemFault(name)) Refuse(*code, "Injected fault");
          if (!found) Refuse(Code(CoreActionExceptionCode::UnknownActionType), "The server has no answer for " + name);
          response->Result = (*found)(call);
          // The response is pushed at the end of the pass, so the current size is this item's
          // index in the batch. KeepTrackers uses it as an index into the body's action array.
          if (dynamic_cast<Track*>(&action)) trackerPlaces.push_back(responses.size());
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

    // Without a world a replay has failed, and RollBack has already set the data and the generator
    // state. Writing them again here would bring back the generator as the failed handler left it.
    if (session->world) {
      profile->gameData = session->world->Player()->SaveToPlayerProfileDTO();
      profile->session->randomState = session->random->GetState();
    }
    int64_t notifications = session->pendingNotifications;
    // A journal entry can carry only items and the session after them. A failed flag that changed
    // during this batch, queued changes or new profiles do not fit into that, so they force a full
    // write.
    if (profile->session->failed != failedBefore || !afterBatch.empty() || !newProfiles.empty()) journaled = false;
    try {
      if (!journaled) {
        store.Put(slot, profile);
      } else if (!entry.actions->empty()) {
        // Set only now, after the loop and the update of randomState above, because ReplayJournal
        // compares its final sequence number and generator state with this record.
        entry.session = profile->session;
        store.Append(slot, profile, ToText(entry));
      }
      // A journaled batch that applied nothing changed nothing.
    } catch (const std::exception& e) {
      // Nothing of this batch is kept: the client sends it again.
      engine::Log::Error(std::string(kLog) + e.what());
      // The loaded profile is ahead of the file at this point, so it is dropped and the next
      // request reads the file. The return also skips the new profiles and the queued changes,
      // which belong to the lost batch.
      store.Forget(*slot);
      return refuseAll(Code(SessionServiceExceptionCode::ForwardServerError), "The server could not store the batch");
    }
    // After a failed replay the world is gone, and a closed session takes no further batches, so
    // in both cases the live session is dropped. The pointer session dangles after the reset and
    // must not be used below.
    if (!session->world || profile->session->closed) {
      slot->live.reset();
    } else {
      session->pendingNotifications = 0;
      if (!responses.empty()) responses.front()->NotificationFlags |= notifications;
    }
    answer = Reply(std::move(responses));
    // Takes trackerMutex while the slot's mutex is held, so code that holds trackerMutex must not
    // go on to lock a slot.
    if (!trackerPlaces.empty()) KeepTrackers(body, trackerPlaces, *profile->profileId);
  }
  // The new profiles are stored first, so that a change queued for one of them can find it. Both
  // calls lock slots and therefore stand outside the block above.
  StoreNewProfiles(newProfiles);
  ApplyAfterBatch(afterBatch);
  store.DropIdle(IdleTime(), options.maxLoadedProfiles);
  return answer;
}

// Keeps the tracker JSON of recent items together with the profile id and drops the oldest at the
// limit: with a window of 2 and A and B kept, adding C leaves B and C. A body that does not parse
// here costs the trackers, not the reply.
void PlayerService::KeepTrackers(const std::string& body, const std::vector<size_t>& places,
                                 const std::string& profileId) {
  // The content's class is the client's: only the body holds all of it.
  engine::json::JsonValue tree;
  try {
    tree = engine::json::JsonValue::Parse(body);
  } catch (const std::exception&) {
    return;
  }
  const engine::json::JsonValue* actions = tree.IsObject() ? tree.Find("actions") : nullptr;
  // A window of 0 turns the keeping off. Without this test the loop below would pop from an empty
  // list.
  if (!actions || !actions->IsArray() || options.trackerWindow == 0) return;
  std::lock_guard lock(trackerMutex);
  for (size_t place : places) {
    if (place >= actions->Size()) continue;
    const auto& entry = actions->Items()[place];
    const auto* action = entry.IsObject() ? entry.Find("action") : nullptr;
    const auto* tracker = action && action->IsObject() ? action->Find("tracker") : nullptr;
    if (!tracker) continue;
    if (trackers.size() >= options.trackerWindow) trackers.pop_front();
    trackers.push_back({profileId, tracker->ToString(false)});
  }
}

// ---------------------------------------------------------------------------
// Redirect query and traps

std::string PlayerService::TargetServer(const std::string& body) {
  using namespace Kestrix::BaseGame::Redirection;
  // The fields are tested in a fixed order and the first one missing decides the error code; no
  // profile or lock is involved.
  TargetServerResponse reply;
  auto fail = [&](ExtenedServiceExceptionCode code, const std::string& message) {
    reply.ErrorCode = static_cast<int32_t>(code);
    reply.ErrorMessage = message;
    return reply.ToJson();
  };
  // Qualified because inside this method the plain name TargetServer means the method itself.
  std::shared_ptr<Redirection::TargetServer> query;
  try {
    query = PlainJsonMapping::Deserialize<Redirection::TargetServer>(body, PlainJsonSettings{});
  } catch (const std::exception& e) {
    return fail(ExtenedServiceExceptionCode::RedirectionActionsFormatInvalid, std::string("Unreadable query: ") + e.what());
  }
  if (!query) return fail(ExtenedServiceExceptionCode::RedirectionNoAction, "Empty query");
  // A missing version and an empty one are treated alike, as are the build id and the device id
  // below.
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

// The rate, burst and size limits were handed to traps in the constructor; its verdict goes to the
// caller unchanged.
TrapLog::Outcome PlayerService::RecordTrap(const std::string& body) { return traps.Record(body); }

// ---------------------------------------------------------------------------
// In-process operations

std::shared_ptr<PlayerMessage> PlayerService::AddMessage(
    ServerProfileRecord& profile, const std::string& category, const std::string& type,
    const std::vector<PlayerMessageItemDTO>& items,
    const Nullable<OrderedMap<std::string, Nullable<std::string>>>& properties) {
  // Adds a message to a loaded profile without storing it, so the caller must hold the slot's
  // mutex and save afterwards. Indexes count up within a category: after 0, 1 and 4 the next is 5,
  // so gaps are not filled, and the first message of a category gets 0.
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
  // Created even if nothing is attached, so the message carries an empty list instead of none.
  message->attachedItems.emplace();
  for (const auto& item : items) message->attachedItems->push_back(std::make_shared<PlayerMessageItemDTO>(item));
  profile.messages->push_back(message);
  // The caller holds the profile's lock, so its live session is safe to touch.
  if (profile.session && profile.session->sessionId && profile.profileId) {
    auto slot = store.SlotOfProfile(*profile.profileId);
    // The flag is set only on a live session that belongs to the profile's current login, and goes
    // out with its next batch. Without one nothing is lost, because Login works out the flag from
    // the unclaimed messages.
    if (slot && slot->live && slot->live->sessionId == *profile.session->sessionId)
      slot->live->pendingNotifications |= static_cast<int64_t>(PlayerNotificationFlags::NewPlayerMessage);
  }
  return message;
}

// Locks the slot, adds the message and saves at once. Code that already holds the slot's mutex,
// such as an answer working on its own batch's profile, uses AddMessage instead. An unknown
// profile raises runtime_error.
std::shared_ptr<PlayerMessage> PlayerService::SendPlayerMessage(const std::string& profileId,
                                                                PlayerMessageCategory category, const std::string& type,
                                                                const std::vector<PlayerMessageItemDTO>& items) {
  auto slot = store.SlotOfProfile(profileId);
  if (!slot) throw std::runtime_error("no profile " + profileId);
  std::lock_guard lock(slot->mutex);
  auto profile = store.Load(*slot);
  if (!profile) throw std::runtime_error("no profile " + profileId);
  auto message = AddMessage(*profile, EnumToString(category), type, items, std::nullopt);
  try {
    store.Put(slot, profile);
  } catch (...) {
    // The message already sits in the loaded profile. Forgetting the slot drops it again, so
    // memory does not keep what the file lacks.
    store.Forget(*slot);
    throw;
  }
  return message;
}

// Revision and data change under one lock, so a reader that takes shopMutex sees a matching pair.
void PlayerService::SetShop(int64_t rev, std::shared_ptr<KestrixShopData> data) {
  std::lock_guard lock(shopMutex);
  shopRev = rev;
  shop = std::move(data);
}

// Returns a clone, so the caller can read it after the lock is released while batches go on
// changing the original. An unknown id gives null; a failed load throws to the caller.
std::shared_ptr<ServerProfileRecord> PlayerService::Profile(const std::string& profileId) {
  auto slot = store.SlotOfProfile(profileId);
  if (!slot) return nullptr;
  std::lock_guard lock(slot->mutex);
  auto profile = store.Load(*slot);
  return profile ? ProfileStore::Clone(*profile) : nullptr;
}

std::optional<std::string> PlayerService::ProfileIdOfDevice(int32_t platform, const std::string& deviceId) {
  auto slot = store.SlotOfDevice(platform, deviceId);
  if (!slot) return std::nullopt;
  std::lock_guard lock(slot->mutex);
  // The slot can exist before its profile does, since Login asks for one for an unseen device. An
  // empty id therefore means there is no profile yet. It is read under the lock because a login
  // may be setting it.
  if (slot->profileId.empty()) return std::nullopt;
  return slot->profileId;
}

}  // namespace LnF::Server
