/*
 * Sends hint texts to the installed function, or to the log while there is none. A later Install
 * replaces the earlier function, and an empty one brings back logging.
 */
#include "ui/screens/ChapterHint.h"

#include "engine/device/Log.h"

namespace Lanternfall::UI {

namespace {
ChapterHint::Shower& Current() {
  static ChapterHint::Shower shower;
  return shower;
}
}  // namespace

void ChapterHint::Install(Shower shower) { Current() = std::move(shower); }

void ChapterHint::Show(const std::string& text) {
  if (const Shower& shower = Current()) {
    shower(text);
    return;
  }
  engine::Log::Warning("Hint (no hint popup): " + text);
}

}  // namespace Lanternfall::UI
