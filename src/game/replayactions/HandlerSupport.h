#pragma once
// What every replay handler of the game does the same way: it takes the
// context as a HandlerContext over a world, its action as its own class,
// configurations and proxies it cannot work without, and it reports through
// the context's tracking client. A missing piece is a failure of the action
// (BaseActionException), raised before the handler changes anything.
#include <memory>
#include <string>
#include <typeinfo>

#include "foundation/errors/BaseActionException.h"
#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/tracking/IWaveBuilder.h"
#include "foundation/world/PlayerData.h"
#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

class HandlerSupport final {
 public:
  // Throws 0x10019 (ActionPreHandleError) for another context or one without player data.
  static Kestrix::BaseGame::HandlerContext& Context(Kestrix::BaseGame::BaseHandlerContext& context);

  // Throws 0x1001D (ReplayHandlerRequireReplayAction) for an action of another class.
  template <class A>
  static A& Action(Kestrix::BaseGame::ReplayAction& action) {
    if (auto* typed = dynamic_cast<A*>(&action)) return *typed;
    throw Kestrix::BaseGame::BaseActionException(
        static_cast<int32_t>(Kestrix::BaseGame::GameActionExceptionCode::ReplayHandlerRequireReplayAction),
        "The handler requires the action " + TypeName(typeid(A)));
  }

  // The configuration under key as a T; null when the collection lacks it or
  // holds another class there.
  template <class T>
  static std::shared_ptr<T> FindConfig(Kestrix::BaseGame::HandlerContext& context, const std::string& key) {
    auto configs = context.GameConfigCollection();
    return configs ? std::dynamic_pointer_cast<T>(configs->TryGetConfig(key)) : nullptr;
  }

  // The same; throws 0x10010 (GameConfigMismatched) when it is missing.
  template <class T>
  static std::shared_ptr<T> RequireConfig(Kestrix::BaseGame::HandlerContext& context, const std::string& key) {
    if (auto config = FindConfig<T>(context, key)) return config;
    throw Kestrix::BaseGame::BaseActionException(
        static_cast<int32_t>(Kestrix::BaseGame::GameActionExceptionCode::GameConfigMismatched),
        "The configuration \"" + key + "\" is missing");
  }

  // The proxy under its default key; throws 0x10019 when it is missing or holds no record.
  template <class P>
  static P& Proxy(Kestrix::BaseGame::HandlerContext& context) {
    const std::string key = P::DefaultProxyTypeKey;
    std::shared_ptr<P> proxy;
    try {
      proxy = context.PlayerData()->template GetDataProxy<P>(key);
    } catch (const std::out_of_range&) {
    }
    if (!proxy || !proxy->GetGameData()) MissingProxy(key);
    return *proxy;
  }

  // The builder of the game's "sigma" waves; a stub that drops everything
  // when the context has no tracking client.
  static Kestrix::BaseGame::IWaveBuilder& SigmaWave(Kestrix::BaseGame::HandlerContext& context);

  // Every change ends with one save of the whole player data.
  static void Save(Kestrix::BaseGame::HandlerContext& context);

 private:
  [[noreturn]] static void MissingProxy(const std::string& key);
  static std::string TypeName(const std::type_info& type);
};

}  // namespace LnF::ReplayActions
