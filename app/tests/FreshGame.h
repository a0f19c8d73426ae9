#pragma once
// A game run in a test binary that ran others starts as a new process does.
#include "engine/io/PlayerPrefs.h"
#include "flow/tests/FreshProcessState.h"

namespace app_test {

inline void FreshGame() {
  flow_test::ResetProcessState();
  engine::PlayerPrefs::Reload();
}

}  // namespace app_test
