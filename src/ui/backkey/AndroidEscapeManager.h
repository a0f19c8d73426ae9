#pragma once
#include <vector>

#include "foundation/util/singletons/SingleComponent.h"
#include "ui/backkey/EscapeHandler.h"

namespace Lanternfall::UI {

// The back key's handlers, newest first. A back-key release runs only the
// newest: the view opened last closes, and with no view open the quit handler
// at the bottom offers to leave the game.
class AndroidEscapeManager : public Framework::Utils::SingleComponent<AndroidEscapeManager> {
 public:
  // At the front, unless the same handler is in the list already.
  void Register(EscapeHandler handler);
  // Removes the same handler when it is there.
  void Unregister(const EscapeHandler& handler);
  // The dump, then the front handler alone.
  void Process();
  // One line per handler, front first: "Handler{0}:{1}".
  void Dump() const;

  const std::vector<EscapeHandler>& handlers() const { return m_handlers; }

  // The live manager, or null; never makes one (for views going away).
  static AndroidEscapeManager* Existing();

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<EscapeHandler> m_handlers;
};

}  // namespace Lanternfall::UI
