/*
 * Builds a matching tree from the word list after loading and answers text queries from it. UTF-8
 * input is converted first, so both overloads report positions in UTF-16 units, not bytes. Without
 * a tree, checks return false and searches return an empty map.
 */
#include "game/config/SensitiveWordConfig.h"

#include "engine/text/Utf.h"

namespace LnF::Game::Config {

void SensitiveWordConfig::PostLoad() {
  GameConfigBase::PostLoad();
  // A load without a word list must not keep the tree of an earlier load.
  DFAMap = sensitiveWords ? DFANode::Build(*sensitiveWords) : nullptr;
}

bool SensitiveWordConfig::CheckSensitiveWord(std::string_view text) const {
  return DFAMap && DFAMap->MatchAny(engine::text::Utf8ToUtf16(text));
}

bool SensitiveWordConfig::CheckSensitiveWord(std::u16string_view text) const {
  return DFAMap && DFAMap->MatchAny(text);
}

Kestrix::BaseGame::OrderedMap<int32_t, int32_t> SensitiveWordConfig::GetAllSensitiveWords(
    std::string_view text) const {
  if (!DFAMap) return {};
  return DFAMap->MatchAll(engine::text::Utf8ToUtf16(text));
}

Kestrix::BaseGame::OrderedMap<int32_t, int32_t> SensitiveWordConfig::GetAllSensitiveWords(
    std::u16string_view text) const {
  if (!DFAMap) return {};
  return DFAMap->MatchAll(text);
}

}  // namespace LnF::Game::Config
