/*
 * Registers the test actions and their result with the record and action libraries, and implements
 * the pre-handlers that the tests observe. Each KX_RECORD gives a type its channel and serialized
 * fields, and each KX_ACTION_HANDLER ties a handler class to one action type by typeid. The
 * handlers are static and report through two process-wide accessors, PreHandledSteps and
 * NestingWorker, which TestRemoteService prepares anew in its constructor.
 */
#include "TestActions.h"

#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "foundation/actions/ActionAttribute.h"
#include "foundation/replay/ActorActionHandleRegistration.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/records/SerializableDataRegistration.h"

using namespace Kestrix::BaseGame;

KX_RECORD(SdkTest::SwitchEpisode) {
  c.Base<ReplayAction>();
  // No handler is bound to this action below, so the pre-handler flag is switched off explicitly,
  // unlike for the three step actions on this channel.
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetHasPreHandler(false));
  KX_FIELD("season", season);
  KX_FIELD("episode", episode);
}
KX_RECORD(SdkTest::StoryStep) {
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
  KX_FIELD("step", step);
}
KX_RECORD(SdkTest::BrokenStep) {
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
}
KX_RECORD(SdkTest::NestingStep) {
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
}
KX_RECORD(SdkTest::PlayerQuery) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_FIELD("tag", tag);
}
KX_RECORD(SdkTest::SocialQuery) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Social));
}
KX_RECORD(SdkTest::LogoutProbe) {
  c.Base<BaseAction>();
  // Shares the channel of the replay actions but derives from BaseAction, so it could not be
  // passed to a PreHandle, which takes a ReplayAction.
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetIsLogoutAction(true).SetHasPreHandler(false));
}
KX_RECORD(SdkTest::StepResult) {
  c.Attribute(SerializableDataClassAttribute("StepResult"));
  KX_FIELD("step", step);
}

KX_ACTION_HANDLER(SdkTest::StoryStepHandle) {
  h.Attribute(ActorActionHandleClassAttribute(typeid(SdkTest::StoryStep)));
  KX_HANDLE_METHOD(PreHandle, ReplayActionPreHandleAttribute());
}
KX_ACTION_HANDLER(SdkTest::BrokenStepHandle) {
  h.Attribute(ActorActionHandleClassAttribute(typeid(SdkTest::BrokenStep)));
  KX_HANDLE_METHOD(PreHandle, ReplayActionPreHandleAttribute());
}
KX_ACTION_HANDLER(SdkTest::NestingStepHandle) {
  h.Attribute(ActorActionHandleClassAttribute(typeid(SdkTest::NestingStep)));
  KX_HANDLE_METHOD(PreHandle, ReplayActionPreHandleAttribute());
}

namespace SdkTest {

std::vector<PreHandled>& PreHandledSteps() {
  static std::vector<PreHandled> steps;
  return steps;
}

// Returns a reference to the pointer so that it can be assigned. It refers to the worker of the
// most recently built TestRemoteService, which must still exist when a NestingStep runs.
Kestrix::ClientSDK::RemoteServiceActionWorker*& NestingWorker() {
  static Kestrix::ClientSDK::RemoteServiceActionWorker* worker = nullptr;
  return worker;
}

std::shared_ptr<SerializableDataBase> StoryStepHandle::PreHandle(BaseHandlerContext& context, ReplayAction& action) {
  // The reference cast throws std::bad_cast if another action type is routed here, before anything
  // is recorded.
  auto& step = dynamic_cast<StoryStep&>(action);
  PreHandledSteps().push_back({step.step, context.ActionTime});
  auto result = std::make_shared<StepResult>();
  result->step = step.step;
  return result;
}

std::shared_ptr<SerializableDataBase> BrokenStepHandle::PreHandle(BaseHandlerContext&, ReplayAction&) {
  // Throws before recording anything, so a refused step leaves no trace in PreHandledSteps.
  throw BaseActionException(0x100001, "step refused");
}

std::shared_ptr<SerializableDataBase> NestingStepHandle::PreHandle(BaseHandlerContext&, ReplayAction&) {
  // The 99 is a marker: if the inner step were pre-handled after all, StoryStepHandle would add a
  // 99 to PreHandledSteps.
  NestingWorker()->RunAction(std::make_shared<StoryStep>(99));
  return nullptr;
}

}  // namespace SdkTest
