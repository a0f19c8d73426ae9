#pragma once
#include <climits>
#include <string>

#include "engine/io/PlayerPrefs.h"

namespace Lanternfall::Platform {

// A first-time counter of the preference store: 0 when absent, never reset.
struct PreferenceCounter {
  // The count so far (0 for the first time); the store then holds one more,
  // whatever the caller goes on to send. A counter at the top of its range stays there.
  static int Take(const std::string& key) {
    const int count = engine::PlayerPrefs::GetInt(key, 0);
    engine::PlayerPrefs::SetInt(key, count < INT_MAX ? count + 1 : count);
    return count;
  }
};

}  // namespace Lanternfall::Platform
