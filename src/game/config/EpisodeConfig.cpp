/*
 * Answers questions about an episode's flat command list by scanning it in order. Reads go through
 * the bounds-checked ElementAt, so a null list, null entry or bad index yields no command rather
 * than a failure. Pseudo commands end branches, and a branch is identified by matching its first
 * command's id against startCommandId.
 */
#include "game/config/EpisodeConfig.h"

#include <optional>

#include "game/config/PositionalLookup.h"

namespace LnF::Game::Config {

int32_t EpisodeConfig::CommandCount() const {
  return commands ? static_cast<int32_t>(commands->size()) : 0;
}

int32_t EpisodeConfig::BranchCount() const {
  return branches ? static_cast<int32_t>(branches->size()) : 0;
}

std::shared_ptr<CommandConfig> EpisodeConfig::GetCommandByIndex(int32_t i) const {
  return ElementAt(commands, i);
}

std::shared_ptr<BranchConfig> EpisodeConfig::GetBranchByIndex(int32_t i) const {
  return ElementAt(branches, i);
}

bool EpisodeConfig::IsKeyAt(int32_t i) const {
  auto c = GetCommandByIndex(i);
  return c && c->IsKey();
}

bool EpisodeConfig::IsPseudoAt(int32_t i) const {
  auto c = GetCommandByIndex(i);
  return c && c->IsPseudoCommand();
}

bool EpisodeConfig::IsBranchFork(int32_t i) const {
  auto c = GetCommandByIndex(i);
  return c && c->IsBranchEnd();
}

bool EpisodeConfig::IsEpisodeEnd(int32_t i) const {
  auto c = GetCommandByIndex(i);
  return c && c->IsEnd();
}

int32_t EpisodeConfig::FindCommandIndexFromCommandId(int32_t id) const {
  for (int32_t i = 0, n = CommandCount(); i < n; ++i) {
    auto c = GetCommandByIndex(i);
    if (c && c->commandId == id) return i;
  }
  return -1;
}

// Remembers the id of the first command of the current branch while scanning, so the branch is
// known once the command is found.
int32_t EpisodeConfig::FindCommandIndexFromCommandId(int32_t id, int32_t& branchIndex) const {
  branchIndex = -1;
  std::optional<int32_t> startId;
  bool branchStarts = true;
  for (int32_t i = 0, n = CommandCount(); i < n; ++i) {
    auto c = GetCommandByIndex(i);
    if (branchStarts) {
      // A null entry at a branch start leaves no id, so branchIndex stays -1 even when the command
      // is found.
      startId = c ? std::optional<int32_t>(c->commandId) : std::nullopt;
      branchStarts = false;
    }
    if (c && c->commandId == id) {
      if (startId) branchIndex = FindBranchIndexFromBranchStartCommandId(*startId);
      return i;
    }
    // Comes after the match test, so a pseudo command still counts in the branch it closes.
    if (c && c->IsPseudoCommand()) branchStarts = true;
  }
  return -1;
}

int32_t EpisodeConfig::FindBranchIndexFromBranchStartCommandId(int32_t id) const {
  for (int32_t i = 0, n = BranchCount(); i < n; ++i) {
    auto b = GetBranchByIndex(i);
    if (b && b->startCommandId == id) return i;
  }
  return -1;
}

int32_t EpisodeConfig::FindFirstBranchIndex() const {
  auto first = GetCommandByIndex(0);
  return first ? FindBranchIndexFromBranchStartCommandId(first->commandId) : -1;
}

// The walk starts at i - 1: with a pseudo command at 3, index 3 walks back to start 0, while index
// 4 stops at once and starts at 4.
int32_t EpisodeConfig::FindBranchIndexFromCommandIndex(int32_t i) const {
  if (i < 0 || i >= CommandCount()) return -1;
  int32_t j = i - 1;
  while (j >= 0 && !IsPseudoAt(j)) --j;
  auto start = GetCommandByIndex(j + 1);
  return start ? FindBranchIndexFromBranchStartCommandId(start->commandId) : -1;
}

int32_t EpisodeConfig::GetFirstKeyCommandIndex() const {
  for (int32_t j = 0, n = CommandCount(); j < n; ++j)
    if (IsKeyAt(j)) return j;
  return -1;
}

int32_t EpisodeConfig::GetKeyCommandIndex(int32_t i) const {
  if (i < 0) return -1;
  for (int32_t j = i, n = CommandCount(); j < n; ++j) {
    // Key before pseudo: the order the rules test in.
    if (IsKeyAt(j)) return j;
    if (IsPseudoAt(j)) return -1;
  }
  return -1;
}

// With a key command at 2 and stage commands at 3 and 4, i = 5 passes two and returns 3. Zero or a
// negative i comes back unchanged.
int32_t EpisodeConfig::GetResumeCommandIndex(int32_t i) const {
  int32_t passed = 0;
  for (int32_t k = 0; k < i; ++k) {
    int32_t j = i - k - 1;
    if (IsKeyAt(j) || IsPseudoAt(j)) break;
    ++passed;
  }
  return i - passed;
}

}  // namespace LnF::Game::Config
