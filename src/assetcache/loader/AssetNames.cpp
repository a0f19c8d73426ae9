/*
 * Lowers A to Z in a copy; other bytes and the length stay unchanged.
 */
#include "assetcache/loader/AssetNames.h"

namespace Lanternfall {

std::string AssetNames::ToLower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace Lanternfall
