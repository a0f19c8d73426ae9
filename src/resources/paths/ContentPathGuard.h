#pragma once
#include <filesystem>
#include <string_view>

#include "foundation/records/SerializableDataBase.h"

namespace Vantorel::Kelt::ResourceManagement {

// Paths taken from manifests and zips are outside input: they are used only in
// their canonical form (symbolic links followed, ".." resolved) and only when
// that form lies inside the folder they belong to. Compared by path elements,
// never as a text prefix, so "Android2" is not inside "Android".
class ContentPathGuard {
 public:
  // The canonical form of candidate when it lies strictly below folder, else none.
  // A relative candidate is taken relative to the working folder.
  static Kestrix::BaseGame::Nullable<std::filesystem::path> Inside(const std::filesystem::path& folder,
                                                                   const std::filesystem::path& candidate);
  // A manifest path (tag form or real) as a real file inside the persistent
  // content folder; none, logged, when it leaves it.
  static Kestrix::BaseGame::Nullable<std::filesystem::path> ContentFile(std::string_view manifestPath);
  // Logs a refused path; `what` says where it came from.
  static void LogRefused(std::string_view what, std::string_view path);

  // Symbolic links followed as far as the path exists; the rest resolved by its elements.
  static Kestrix::BaseGame::Nullable<std::filesystem::path> Canonical(const std::filesystem::path& path);
};

}  // namespace Vantorel::Kelt::ResourceManagement
