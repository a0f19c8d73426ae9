/*
 * Gathers the editor menu entries of the registered commands and gives the order between two of
 * them. The filter looks each type up in the catalogue, passes over those without an entry and
 * keeps one winner per category and name. It does not sort: its result stays in first-seen order,
 * and the comparison is there for a caller to sort with.
 */
#include "story/commands/CommandInfoAttribute.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "story/commands/CommandCatalogue.h"

namespace Framework {

namespace {

// Letters compare without case first, as a reader orders menu entries; the
// exact text decides between entries that differ only in case.
int CompareText(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The cast is needed because tolower is undefined for a negative char.
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace

std::vector<CommandInfoAttribute::MenuEntry> CommandInfoAttribute::GetFilteredCommandInfoAttribute(
    const std::vector<std::type_index>& menuTypes) {
  std::vector<std::string> keyOrder;
  std::map<std::string, MenuEntry> stored;
  for (const auto& type : menuTypes) {
    const CommandType* t = CommandCatalogue::Find(type);
    if (!t || !t->info) continue;
    const CommandInfoAttribute& info = *t->info;
    const std::string key = info.Category + "/" + info.CommandName;
    auto it = stored.find(key);
    // The -1 lets a first entry of priority 0 in. Priorities 0, 2, 2 leave the second type stored,
    // as 2 < 2 fails.
    const int p = it == stored.end() ? -1 : it->second.second.Priority;
    if (p < info.Priority) {
      if (it == stored.end()) {
        keyOrder.push_back(key);
        stored.emplace(key, MenuEntry(type, info));
      } else {
        it->second = MenuEntry(type, info);
      }
    }
  }
  std::vector<MenuEntry> out;
  for (const auto& key : keyOrder) out.push_back(stored.at(key));
  return out;
}

int CommandInfoAttribute::CompareCommandAttributes(const MenuEntry& x, const MenuEntry& y) {
  const int byCategory = CompareText(x.second.Category, y.second.Category);
  return byCategory != 0 ? byCategory : CompareText(x.second.CommandName, y.second.CommandName);
}

}  // namespace Framework
