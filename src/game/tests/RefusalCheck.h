#pragma once
// Runs an action that must be refused with the given code and message, and
// checks that the player data stayed as it was: the same records, no save
// and no wave.
#include <gtest/gtest.h>

#include <string>

#include "StoryWorld.h"
#include "foundation/errors/BaseActionException.h"

namespace story_test {

inline void ExpectRefusedUnchanged(StoryWorld& w, Kestrix::BaseGame::ReplayAction& action, int64_t actionTime,
                                   int32_t code, const std::string& message, const std::string& name) {
  const std::string before = w.Serialized();
  const int saves = w.Saves();
  w.TakeWaves();
  try {
    w.Run(action, actionTime);
    ADD_FAILURE() << name << ": not refused";
  } catch (const Kestrix::BaseGame::BaseActionException& e) {
    EXPECT_EQ(e.Code(), code) << name;
    EXPECT_EQ(e.Message(), message) << name;
  }
  EXPECT_EQ(w.Serialized(), before) << name;
  EXPECT_EQ(w.Saves(), saves) << name;
  EXPECT_TRUE(w.TakeWaves().empty()) << name;
}

}  // namespace story_test
