/*
 * Scans a text once from left to right, swaps the two known tags for literal names and copies the
 * rest through unchanged. The short form fetches the names, empty when absent, and the long form
 * does the work; inserted names are not scanned again.
 */
#include "story/text/NameTags.h"

#include "engine/ui/text/RichText.h"
#include "game/facade/DataCenter.h"

namespace Framework {

namespace {

bool IsTagChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string NameTags::Replace(std::string_view text) {
  if (text.find('{') == std::string_view::npos) return std::string(text);
  auto& center = Lanternfall::Data::DataCenter::Instance();
  const std::string player = center.PlayerName().value_or("");
  auto progression = center.PlayerProgression();
  const std::string pet = progression ? progression->petName().value_or("") : std::string();
  return Replace(text, player, pet);
}

std::string NameTags::Replace(std::string_view text, std::string_view playerName, std::string_view petName) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find('{', pos);
    if (open == std::string_view::npos) break;
    size_t end = open + 1;
    while (end < text.size() && IsTagChar(text[end])) ++end;
    out.append(text.substr(pos, open - pos));
    // The word must be non-empty and run straight up to '}'. For "{}" or "{a b}" only the '{' is
    // copied and the scan resumes one character later, so "{{petName}" keeps its first brace and
    // still has the tag replaced.
    if (end < text.size() && text[end] == '}' && end > open + 1) {
      const std::string_view word = text.substr(open + 1, end - open - 1);
      if (word == "playerName") {
        out += engine::RichText::Literal(playerName);
      } else if (word == "petName") {
        out += engine::RichText::Literal(petName);
      } else {
        out.append(text.substr(open, end + 1 - open));
      }
      pos = end + 1;
    } else {
      out.push_back('{');
      pos = open + 1;
    }
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace Framework
