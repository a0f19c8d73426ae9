/*
 * Turns optional texts into log pieces, so that callers never dereference a missing one.
 */
#include "foundation/iap/IapLogText.h"

namespace Kestrix::BaseGame::IapLogText {

std::string Plain(const Nullable<std::string>& text) { return text ? *text : "null"; }

std::string Hidden(const Nullable<std::string>& text) {
  // Null stays distinct from an empty text, which gives "<hidden 0 bytes>".
  if (!text) return "null";
  return "<hidden " + std::to_string(text->size()) + " bytes>";
}

}  // namespace Kestrix::BaseGame::IapLogText
