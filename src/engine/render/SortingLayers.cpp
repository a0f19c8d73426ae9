/*
 * Keeps one process-wide list of layer names and turns a name into its index, the number that
 * renderers sort by.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) {
    names.insert(names.begin(), "Default");
  }
  List() = std::move(names);
}

const std::vector<std::string>& SortingLayers::names() { return List(); }

int SortingLayers::ValueOf(std::string_view name) {
  const auto& list = List();
  auto it = std::find(list.begin(), list.end(), name);
  // This second search succeeds because both the initial list and Set guarantee a "Default" entry,
  // which need not be at index 0.
  if (it == list.end()) it = std::find(list.begin(), list.end(), "Default");
  return static_cast<int>(it - list.begin());
}

}  // namespace engine
