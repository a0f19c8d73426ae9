/*
 * Builds a tree of words, one UTF-16 unit per edge, and scans text against it. Match walks down
 * from one start position, and MatchAny and MatchAll repeat it from every position.
 */
#include "game/config/DFANode.h"

#include "engine/text/Utf.h"

namespace LnF::Game::Config {

const DFANode* DFANode::Child(char16_t unit) const {
  auto it = children.find(unit);
  return it == children.end() ? nullptr : it->second.get();
}

std::shared_ptr<DFANode> DFANode::Build(
    const std::vector<Kestrix::BaseGame::Nullable<std::string>>& words) {
  auto root = std::make_shared<DFANode>();
  for (const auto& word : words) {
    // An empty word would walk no edge and mark the root itself as a word end.
    if (!word || word->empty()) continue;
    DFANode* node = root.get();
    for (char16_t unit : engine::text::Utf8ToUtf16(*word)) {
      auto& child = node->children[unit];
      // Words with a common beginning share its nodes; a new node is made only where they part.
      if (!child) child = std::make_unique<DFANode>();
      node = child.get();
    }
    node->isEnd = true;
  }
  return root;
}

bool DFANode::Match(std::u16string_view text, size_t begin, int32_t& end) const {
  end = static_cast<int32_t>(begin);
  const DFANode* node = this;
  for (size_t i = begin; i < text.size(); ++i) {
    node = node->Child(text[i]);
    if (!node) return false;
    // Stopping at the first word end makes the shortest word win: with "ab" and "abc", text "xabc"
    // from 1 gives end 2.
    if (node->isEnd) {
      end = static_cast<int32_t>(i);
      return true;
    }
  }
  return false;
}

bool DFANode::MatchAny(std::u16string_view text) const {
  int32_t end = 0;
  for (size_t b = 0; b < text.size(); ++b)
    if (Match(text, b, end)) return true;
  return false;
}

Kestrix::BaseGame::OrderedMap<int32_t, int32_t> DFANode::MatchAll(std::u16string_view text) const {
  Kestrix::BaseGame::OrderedMap<int32_t, int32_t> found;
  int32_t end = 0;
  // The start moves on by one even after a match, so matches may overlap: "ab" and "bc" in "abc"
  // give 0 to 1 and 1 to 2.
  for (size_t b = 0; b < text.size(); ++b)
    if (Match(text, b, end)) found.Add(static_cast<int32_t>(b), end);
  return found;
}

}  // namespace LnF::Game::Config
