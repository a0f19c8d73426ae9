/*
 * Holds the non-template half of the checks and services shared by the replay handlers. A handler
 * calls Context first, since the save and proxy helpers use the player data without testing it
 * again.
 */
#include "game/replayactions/HandlerSupport.h"

#include "foundation/replay/ActorActionHandleClassDeclaration.h"
#include "foundation/tracking/StubWaveBuilder.h"
#include "foundation/tracking/WakeClient.h"

namespace LnF::ReplayActions {

using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::GameActionExceptionCode;

namespace {

[[noreturn]] void PreHandleError(const std::string& message) {
  throw BaseActionException(static_cast<int32_t>(GameActionExceptionCode::ActionPreHandleError), message);
}

}  // namespace

Kestrix::BaseGame::HandlerContext& HandlerSupport::Context(Kestrix::BaseGame::BaseHandlerContext& context) {
  // The pointer form of the cast gives null for another context class, which becomes a
  // BaseActionException instead of std::bad_cast.
  auto* typed = dynamic_cast<Kestrix::BaseGame::HandlerContext*>(&context);
  if (!typed) PreHandleError("The game's handlers need a HandlerContext");
  if (!typed->PlayerData()) PreHandleError("The handler context has no player data");
  return *typed;
}

Kestrix::BaseGame::IWaveBuilder& HandlerSupport::SigmaWave(Kestrix::BaseGame::HandlerContext& context) {
  // One stub for the whole process: it records nothing, so sharing it is harmless.
  static Kestrix::BaseGame::StubWaveBuilder stub;
  // Callers can chain onto the returned builder without testing for a tracking client.
  if (!context.Wake()) return stub;
  return context.Wake()->NewSigmaGroupWaveBuilder();
}

void HandlerSupport::Save(Kestrix::BaseGame::HandlerContext& context) { context.PlayerData()->Save(); }

// This must not return: Proxy dereferences its pointer right after the call.
void HandlerSupport::MissingProxy(const std::string& key) {
  PreHandleError("The player data has no \"" + key + "\" record");
}

std::string HandlerSupport::TypeName(const std::type_info& type) {
  return Kestrix::BaseGame::detail::DemangledTypeName(type);
}

}  // namespace LnF::ReplayActions
