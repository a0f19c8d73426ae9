/*
 * Resolves paths to canonical form and lets one through only when it lies below a given folder.
 * ContentFile expands a manifest path's tag through Utility, hands the result to Inside with the
 * content folder and logs a refusal. Inside itself refuses silently, so a direct caller has to do
 * its own logging. No state is kept, and an answer describes the disk only at the moment of the
 * call.
 */
#include "resources/paths/ContentPathGuard.h"

#include <string>

#include "engine/device/Log.h"
#include "resources/paths/Utility.h"

namespace fs = std::filesystem;

namespace Vantorel::Kelt::ResourceManagement {

using Kestrix::BaseGame::Nullable;

Nullable<fs::path> ContentPathGuard::Canonical(const fs::path& path) {
  std::error_code ec;
  fs::path current = fs::absolute(path, ec);
  if (ec) return std::nullopt;
  // weakly_canonical resolves ".." of a missing tail by its text, which can
  // put an existing link into the tail: repeat until nothing changes.
  for (int round = 0; round < 16; ++round) {
    fs::path next = fs::weakly_canonical(current, ec);
    if (ec) return std::nullopt;
    if (next == current) return next;
    current = std::move(next);
  }
  // A path still changing after 16 rounds counts as unresolvable, which keeps the loop bounded.
  return std::nullopt;
}

Nullable<fs::path> ContentPathGuard::Inside(const fs::path& folder, const fs::path& candidate) {
  auto root = Canonical(folder);
  auto path = Canonical(candidate);
  if (!root || !path) return std::nullopt;
  auto r = root->begin();
  auto p = path->begin();
  for (; r != root->end(); ++r, ++p) {
    // A trailing separator leaves one empty element behind.
    if (r->empty() && std::next(r) == root->end()) break;
    if (p == path->end() || *p != *r) return std::nullopt;
  }
  // With no element left, candidate is the folder itself, perhaps with a trailing separator, and
  // that is refused too.
  if (p == path->end() || p->empty()) return std::nullopt;
  return path;
}

Nullable<fs::path> ContentPathGuard::ContentFile(std::string_view manifestPath) {
  auto path = Inside(Utility::GetContentFolder(), fs::path(Utility::ProcessPath(manifestPath)));
  if (!path) LogRefused("manifest path", manifestPath);
  return path;
}

void ContentPathGuard::LogRefused(std::string_view what, std::string_view path) {
  engine::Log::Warning("Refused " + std::string(what) + " outside its folder: " + std::string(path));
}

}  // namespace Vantorel::Kelt::ResourceManagement
