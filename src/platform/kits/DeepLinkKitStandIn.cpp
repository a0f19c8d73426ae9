#include "platform/kits/DeepLinkKitStandIn.h"

#include "engine/routine/MainThread.h"

namespace Lanternfall::Platform {

namespace {

struct KitState {
  DeepLinkKitStandIn::RestoreSceneListener listener;
  DeepLinkKitStandIn::LinkService service;
  DeepLinkKitStandIn::Scene lastRequest;
  int requests = 0;
};

KitState& Kit() {
  static KitState state;
  return state;
}

}  // namespace

void DeepLinkKitStandIn::SetRestoreSceneListener(RestoreSceneListener listener) { Kit().listener = std::move(listener); }

void DeepLinkKitStandIn::GetMobId(const Scene& scene, MobIdHandler handler) {
  KitState& kit = Kit();
  ++kit.requests;
  kit.lastRequest = scene;
  // The service answers now; the handler hears of it on the main thread's next turn.
  Answer answer = kit.service ? kit.service(scene) : Answer{"", kNoKit};
  auto deliver = [handler = std::move(handler), answer = std::move(answer)] {
    if (handler) handler(answer.mobId, answer.error);
  };
  // With no engine running there is no later frame: answer at once rather than never.
  if (!engine::MainThread::Post(deliver)) deliver();
}

void DeepLinkKitStandIn::SetLinkService(LinkService service) { Kit().service = std::move(service); }

void DeepLinkKitStandIn::OpenedFromLink(Scene scene) {
  engine::MainThread::Post([scene = std::move(scene)] {
    if (const RestoreSceneListener& listener = Kit().listener) listener(scene);
  });
}

int DeepLinkKitStandIn::requestCount() { return Kit().requests; }

const DeepLinkKitStandIn::Scene& DeepLinkKitStandIn::lastRequest() { return Kit().lastRequest; }

void DeepLinkKitStandIn::Reset() { Kit() = KitState(); }

}  // namespace Lanternfall::Platform
