/*
 * Builds a playable game state in memory for tests and gives them ways to act on it and look at
 * the result. PreHandlers makes one handler registry per process, and each StoryWorld makes its
 * own player, world, random source, wave generator and saver around the given configurations. Run
 * looks up an action's handler and lets it change the shared player. The accessors, Serialized,
 * TakeWaves, Saves and PositionOf then read what the handler left. State carries over from one Run
 * to the next within a world, so a test can play a sequence of actions.
 */
#pragma once
// A logged-in player over given configurations, with the game's proxies, a
// saver that counts whole saves, a "sigma" wave generator that collects, and
// the pre-handler registry the client SDK builds. Actions run through that
// registry, so a test also proves the handler is registered.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ShippedConfig.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/replay/ActorActionHandleClassAttribute.h"
#include "foundation/replay/ActorActionHandleLibrary.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/world/GameWorld.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/world/IPlayerDataSaver.h"
#include "foundation/tracking/JsonWaveGenerator.h"
#include "foundation/world/PlayerData.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/login/PlayerProfileDTO.h"
#include "foundation/replay/ReplayActionPreHandleAttribute.h"
#include "foundation/replay/ReplayActionPreHandleDelegate.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/tracking/WakeClient.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerAlbumProxy.h"
#include "game/data/PlayerItemProxy.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/replayactionhandlers/CheatActionHandler.h"

namespace story_test {

using PreHandleLibrary =
    Kestrix::BaseGame::ActorActionHandleLibrary<Kestrix::BaseGame::ActorActionHandleClassAttribute,
                                                Kestrix::BaseGame::ReplayActionPreHandleAttribute,
                                                Kestrix::BaseGame::ReplayActionPreHandleDelegate>;

// The pre-handler registry as the client SDK builds it for this game.
inline const PreHandleLibrary& PreHandlers() {
  // A function-local static: the lambda runs on the first call only, and later worlds share the
  // same library. The cheat handler is registered and the "LnF" prefix added before InitLibrary,
  // which comes last.
  static const std::shared_ptr<PreHandleLibrary> library = [] {
    shipped::Prepare();
    // The cheat tests need the developer handler whatever the build.
    LnF::ReplayActionHandlers::CheatActionHandler::Register();
    auto actions = Kestrix::BaseGame::ActionLibrary::CreateInsance(std::nullopt, {});
    auto handlers = std::make_shared<PreHandleLibrary>(actions);
    handlers->AddNamespacePrefix("LnF");
    handlers->InitLibrary(std::nullopt);
    return handlers;
  }();
  return *library;
}

class CountingSaver : public Kestrix::BaseGame::IPlayerDataSaver {
 public:
  void Save(Kestrix::BaseGame::PlayerData&, const std::string& key,
            const std::shared_ptr<Kestrix::BaseGame::GameData>&) override {
    // Only saves under the PlayerSave key count; calls for other keys are accepted and ignored.
    // Nothing is stored, so the player in memory is the only copy of the data.
    if (key == LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey) ++saves;
  }
  int saves = 0;
};

class StoryWorld {
 public:
  // A new player, set up by the game's factory.
  explicit StoryWorld(std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs) : configs(std::move(configs)) {
    // The order matters. The registry, and with it shipped::Prepare, comes first, and the factory
    // is installed before the PlayerData is made and set up. The saver and the wave generator are
    // attached after OnNewPlayer, so Saves() and TakeWaves() leave out what the set-up itself did.
    // The parameter has been moved from by now, hence this->configs.
    PreHandlers();
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
    player = std::make_shared<Kestrix::BaseGame::PlayerData>(this->configs);
    player->PostLoad();
    player->OnNewPlayer("p-1", random, 0, wake);
    player->SetDataSaver(saver);
    world = std::make_shared<Kestrix::BaseGame::GameWorld>(this->configs, player, nullptr, nullptr);
    wake->RegisterWaveGenerator(Kestrix::BaseGame::WakeClient::CategorySigma, waves);
  }

  // Runs the action's registered pre-handler in a fresh context, as the client SDK does.
  void Run(Kestrix::BaseGame::ReplayAction& action, int64_t actionTime = 1700000000) {
    // The look-up goes by the action's runtime type and its ProtocolVersion. ASSERT_NE leaves only
    // Run when there is no handler; the calling test goes on, with the failure recorded.
    auto handler = PreHandlers().GetDelegate(typeid(action), action.ProtocolVersion);
    ASSERT_NE(handler, nullptr) << "no pre-handler registered";
    // Only the context is new. The world, the random source and the wake client are the same
    // objects in each Run, so random draws continue where the last action stopped.
    Kestrix::BaseGame::HandlerContext context("p-1", world, actionTime, random, wake);
    handler(context, action);
  }

  LnF::Game::Data::PlayerSaveProxy& SaveProxy() const {
    // Dereferenced without a check: the player must hold a proxy of this type under this key. The
    // same goes for the other proxy accessors.
    return *player->GetDataProxy<LnF::Game::Data::PlayerSaveProxy>("PlayerSave");
  }
  LnF::Game::Data::PlayerProgressionProxy& ProgressionProxy() const {
    return *player->GetDataProxy<LnF::Game::Data::PlayerProgressionProxy>("PlayerProgression");
  }
  // The const covers only this object's own members. The reference is to the live record, so a
  // test can also write through it to prepare a state before Run.
  LnF::Game::Data::PlayerSave& Save() const { return *SaveProxy().Writer(); }
  LnF::Game::Data::PlayerProgression& Progression() const { return *ProgressionProxy().Writer(); }
  LnF::Game::Data::PlayerAlbum& Album() const {
    return *player->GetDataProxy<LnF::Game::Data::PlayerAlbumProxy>("PlayerAlbum")->Writer();
  }
  LnF::Game::Data::PlayerItemProxy& ItemProxy() const {
    return *player->GetDataProxy<LnF::Game::Data::PlayerItemProxy>("PlayerItem");
  }

  // The whole player data in its record JSON form.
  std::string Serialized() const {
    Kestrix::BaseGame::Nullable<std::string> text;
    // The text stays unset unless the serializer fills it, and an unset text comes back as "".
    Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeToJsonString(player->SaveToPlayerProfileDTO(),
                                                                                  text);
    return text.value_or("");
  }

  // The waves built since the last call, each as "name {content}".
  std::vector<std::string> TakeWaves() {
    std::vector<std::string> built;
    // The items are copied into strings before Purge empties the generator, so each wave is
    // reported once and a test can check one action at a time.
    for (const auto& item : waves->complexJsonWaveItems) built.push_back(item.name + " " + item.content.ToString());
    waves->Purge();
    return built;
  }

  int Saves() const { return saver->saves; }

  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs;
  // The fixed seed gives each world the same random sequence, so results can be repeated.
  std::shared_ptr<Kestrix::BaseGame::IRandom> random = std::make_shared<Kestrix::BaseGame::GLibcRandR>(7);
  std::shared_ptr<Kestrix::BaseGame::WakeClient> wake = std::make_shared<Kestrix::BaseGame::WakeClient>();
  std::shared_ptr<Kestrix::BaseGame::JsonWaveGenerator> waves = std::make_shared<Kestrix::BaseGame::JsonWaveGenerator>();
  std::shared_ptr<CountingSaver> saver = std::make_shared<CountingSaver>();
  std::shared_ptr<Kestrix::BaseGame::PlayerData> player;
  std::shared_ptr<Kestrix::BaseGame::GameWorld> world;
};

// The progression as the handlers leave it.
struct Position {
  // PositionOf fills these fields by their order, and all have one type, so a changed order would
  // compile and silently swap values. Change both together.
  int32_t episode, commandId, index, branch, resumeId, resumeIndex, resumeBranch, lastChoice, affinity;
  bool operator==(const Position&) const = default;
};

// Lets a failed comparison print readable positions: the values 1, 12, 3, 0, 15, 5, 1, 2, 7 in
// field order give "{E1 12@3/B0 resume 15@5/B1 choice 2 ap 7}".
inline std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "{E" << p.episode << " " << p.commandId << "@" << p.index << "/B" << p.branch << " resume "
             << p.resumeId << "@" << p.resumeIndex << "/B" << p.resumeBranch << " choice " << p.lastChoice << " ap "
             << p.affinity << "}";
}

inline Position PositionOf(const StoryWorld& w) {
  const auto& p = w.Progression();
  return {p.currentEpisode,          p.currentCommandId,          p.runtime_command_idx,
          p.runtime_branch_idx,      p.resumeCommandId,           p.resume_runtime_command_idx,
          p.resume_runtime_branch_idx, p.lastChoiceId,             p.currentAffinityPoint};
}

}  // namespace story_test
