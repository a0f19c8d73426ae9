#pragma once
// Actions, results and handlers of the client SDK tests. The handlers live in
// the namespace SdkTest, the game namespace of the test service.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/actions/BaseAction.h"
#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"

namespace Kestrix::ClientSDK {
class RemoteServiceActionWorker;
}  // namespace Kestrix::ClientSDK

namespace SdkTest {

// The story step of the batch example: season, episode, then the inherited protocol version.
class SwitchEpisode : public Kestrix::BaseGame::ReplayAction {
 public:
  int32_t season = 0;
  int32_t episode = 0;
};

// An ordered action whose pre-handler records the step it applied.
class StoryStep : public Kestrix::BaseGame::ReplayAction {
 public:
  StoryStep() = default;
  explicit StoryStep(int32_t s) : step(s) {}
  int32_t step = 0;
};

// Its pre-handler always refuses.
class BrokenStep : public Kestrix::BaseGame::ReplayAction {};

// Its pre-handler runs another action (which must be refused).
class NestingStep : public Kestrix::BaseGame::ReplayAction {};

// Channel 2, no pre-handler.
class PlayerQuery : public Kestrix::BaseGame::BaseAction {
 public:
  PlayerQuery() = default;
  explicit PlayerQuery(int32_t t) : tag(t) {}
  int32_t tag = 0;
};

// Channel 3, no pre-handler.
class SocialQuery : public Kestrix::BaseGame::BaseAction {};

// The logout action of the tests: channel 1, no pre-handler.
class LogoutProbe : public Kestrix::BaseGame::BaseAction {};

// Not registered at all.
class UnknownAction : public Kestrix::BaseGame::BaseAction {};

class StepResult : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t step = 0;
};

struct PreHandled {
  int32_t step;
  int64_t actionTime;
};
// Steps applied by the StoryStep pre-handler, in order.
std::vector<PreHandled>& PreHandledSteps();
// The worker the NestingStep pre-handler runs its inner action on.
Kestrix::ClientSDK::RemoteServiceActionWorker*& NestingWorker();

class StoryStepHandle final {
 public:
  static std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> PreHandle(Kestrix::BaseGame::BaseHandlerContext& context,
                                                                            Kestrix::BaseGame::ReplayAction& action);
};

class BrokenStepHandle final {
 public:
  static std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> PreHandle(Kestrix::BaseGame::BaseHandlerContext& context,
                                                                            Kestrix::BaseGame::ReplayAction& action);
};

class NestingStepHandle final {
 public:
  static std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> PreHandle(Kestrix::BaseGame::BaseHandlerContext& context,
                                                                            Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace SdkTest
