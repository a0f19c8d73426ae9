#pragma once
#include <string>
#include <string_view>

#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"
#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Config {
class SensitiveWordConfig;
}

namespace LnF::ReplayActions {

// SetPetName: stores the pet's name when the handler's own pattern accepts it
// and it holds no forbidden word. The story's naming box checks its own
// pattern before the action is sent; this one is fixed.
class SetPetNameHandle final {
 public:
  // Two alternatives, each over the whole name, counted in UTF-16 units as
  // the game counts characters: 1 to 8 units none of which is '\n', or 1 to
  // 16 units all in U+0000..U+00FF.
  class NamePattern {
   public:
    bool IsMatch(std::u16string_view name) const;
  };

  // Built once for the handler class.
  static const NamePattern& Pattern();

  // Not none, not empty, valid UTF-8, accepted by the pattern and free of forbidden words.
  static bool Regular(const Kestrix::BaseGame::Nullable<std::string>& name, const NamePattern& pattern,
                      const LnF::Game::Config::SensitiveWordConfig& sensitiveWords);

  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
};

}  // namespace LnF::ReplayActions
