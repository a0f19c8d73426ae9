// Headless, a line the player cannot pay for ends the run: OUT OF ENERGY is
// printed, the queued actions reach the server, and the game quits cleanly.
#include <gtest/gtest.h>

#include <sstream>

#include "FreshGame.h"
#include "app/host/GameBoot.h"
#include "app/host/GameHost.h"
#include "engine/core/Engine.h"
#include "engine/tests/TestSupport.h"
#include "game/data/PlayerSave.h"
#include "game/facade/DataCenter.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"

namespace {

using Lanternfall::App::GameHost;
using Lanternfall::App::GameOptions;

TEST(OutOfEnergyRunTest, TheRunEndsCleanlyAfterTheSaves) {
  app_test::FreshGame();
  engine::test::TempDir data;
  GameOptions options;
  options.headless = true;
  options.dataDir = data.path();
  options.contentDir = LNF_BUILD_DATA_DIR;
  std::ostringstream out;
  GameHost host(options, out);
  host.Prepare();
  bool drained = false;
  const int code = host.Run([&](GameHost& h) {
    // Once the episode plays, the player's energy is spent.
    h.engine().onEndOfFrame.Add([&] {
      if (drained || !Framework::Story::activeStory() || !Framework::Story::activeStory()->isExecuting()) return;
      auto save = Lanternfall::Data::DataCenter::Instance().PlayerSave();
      if (!save || !save->Writer()) return;
      save->Writer()->currentEnergy = 0;
      save->Writer()->currentBonusEnergy = 0;
      drained = true;
    });
    return Lanternfall::App::BootGame(h);
  });
  EXPECT_EQ(code, 0);
  const std::string events = out.str();
  ASSERT_TRUE(drained) << events;
  const size_t at = events.find("OUT OF ENERGY\n");
  ASSERT_NE(at, std::string::npos) << events;
  EXPECT_EQ(events.substr(at), "OUT OF ENERGY\nQUIT\n") << "nothing after it but the end";
  EXPECT_EQ(events.find("OUT OF ENERGY", at + 1), std::string::npos) << "told once";
  EXPECT_LT(host.frame(), 100000) << "no retrying for ever";
}

}  // namespace
