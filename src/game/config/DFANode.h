#pragma once
// A node of the forbidden-word tree of SensitiveWordConfig. Each edge is one
// UTF-16 unit; isEnd marks the node where a word ends (never set on the root).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/OrderedMap.h"
#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Config {

class DFANode {
 public:
  bool isEnd = false;
  std::map<char16_t, std::unique_ptr<DFANode>> children;

  const DFANode* Child(char16_t unit) const;

  // The tree of the given words. Empty and none words add nothing.
  static std::shared_ptr<DFANode> Build(
      const std::vector<Kestrix::BaseGame::Nullable<std::string>>& words);

  // Match of the shortest word starting at begin (this node is the root);
  // end is set to the position of its last unit.
  bool Match(std::u16string_view text, size_t begin, int32_t& end) const;

  // Whether a word starts at any position.
  bool MatchAny(std::u16string_view text) const;
  // Every start position where a word starts, ascending, to its end position.
  Kestrix::BaseGame::OrderedMap<int32_t, int32_t> MatchAll(std::u16string_view text) const;
};

}  // namespace LnF::Game::Config
