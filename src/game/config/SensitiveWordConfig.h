#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/GameConfigBase.h"
#include "foundation/base/OrderedMap.h"
#include "game/config/DFANode.h"

namespace LnF::Game::Config {

// Configuration "SensitiveWord". The forbidden words and their matching tree;
// positions are UTF-16 units.
class SensitiveWordConfig : public Kestrix::BaseGame::GameConfigBase {
 public:
  Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>> sensitiveWords =
      std::vector<Kestrix::BaseGame::Nullable<std::string>>{};
  // Not serialized: rebuilt after every load; none until then.
  std::shared_ptr<DFANode> DFAMap;

  void PostLoad() override;

  // Whether a forbidden word starts at any position. False before a tree is built.
  bool CheckSensitiveWord(std::string_view text) const;
  bool CheckSensitiveWord(std::u16string_view text) const;
  // Each start position of a forbidden word to the position of its last unit.
  Kestrix::BaseGame::OrderedMap<int32_t, int32_t> GetAllSensitiveWords(std::string_view text) const;
  Kestrix::BaseGame::OrderedMap<int32_t, int32_t> GetAllSensitiveWords(std::u16string_view text) const;
};

}  // namespace LnF::Game::Config
