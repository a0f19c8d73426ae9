#pragma once
#include <string>

#include "engine/json/JsonValue.h"
#include "foundation/util/singletons/PatternSingleton.h"
#include "game/shell/Profile.h"

namespace Lanternfall::Platform {

// The local event log: each event appends one line to a file named after the
// event in the profile folder ("/Profiles" of the persistent data folder).
class PollexLocal : public Pattern::Singleton<PollexLocal> {
 public:
  // Appends ToString(data) and CR LF to the file eventName. A file that cannot
  // be read counts as empty; a failed write is logged and not retried.
  void SendEvent(const std::string& eventName, const engine::json::JsonValue& data);
  // Every entry as key, ":" and the value's text, with no separator between entries.
  static std::string ToString(const engine::json::JsonValue& data);

  const Profile& profile() const { return m_profile; }

 private:
  friend class Pattern::Singleton<PollexLocal>;
  PollexLocal();

  Profile m_profile;
};

}  // namespace Lanternfall::Platform
